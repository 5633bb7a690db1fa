// The virtual radio's memory file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "virtualradio/radio.h"

namespace virtualradio {

bool LoadImageFile(const std::string& path, uint8_t image[kImageSize]) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One byte more than an image, so that a longer file gives a total of 2887 and is refused
  // instead of being cut.
  uint8_t buf[kImageSize + 1];
  ssize_t total = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf + total, sizeof buf - size_t(total));
    if (n <= 0) break;
    total += n;
    if (total == ssize_t(sizeof buf)) break;
  }
  ::close(fd);
  if (total != kImageSize) return false;
  // Copied only once the size is right, so a failed load leaves the caller's image as it was.
  std::copy(buf, buf + kImageSize, image);
  return true;
}

bool SaveImageFile(const std::string& path, const uint8_t image[kImageSize]) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ssize_t total = 0;
  while (total < kImageSize) {
    ssize_t n = ::write(fd, image + total, size_t(kImageSize - total));
    if (n <= 0) break;
    total += n;
  }
  // The data must be on disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  bool ok = total == kImageSize && ::fsync(fd) == 0;
  // Close comes first in the expression so that it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace virtualradio
