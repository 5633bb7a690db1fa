#include "host/safety/owner_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// "zq5270 1234" as the file holds it, shown as "zq5270 (pid 1234)".
std::string HolderText(const char* content) {
  char name[64] = {};
  long pid = 0;
  if (std::sscanf(content, "%63s %ld", name, &pid) != 2 || pid <= 0) return "another program";
  for (char* c = name; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) >= 0x7F) *c = '?';
  }
  return std::string(name) + " (pid " + std::to_string(pid) + ")";
}

// Whether fd is still the file at path: a holder removes its file as it gives it back,
// so a lock taken on a file already removed holds nothing.
bool StillThere(int fd, const std::string& path) {
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string LockFolder() {
  if (::access("/run/lock", W_OK | X_OK) == 0) return "/run/lock";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

bool OwnerLock::Take(const std::string& path, const std::string& program) {
  Release();
  for (int tries = 0; tries < 3; ++tries) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    if (!StillThere(fd, path)) {
      ::close(fd);
      continue;
    }
    std::string line = program + " " + std::to_string(long(::getpid())) + "\n";
    (void)!::ftruncate(fd, 0);
    (void)!::pwrite(fd, line.data(), line.size(), 0);
    fd_ = fd;
    path_ = path;
    return true;
  }
  return false;
}

void OwnerLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so no one finds it naming this program any more.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::string OwnerLock::Holder(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return "";
  std::string holder;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    char content[96] = {};
    ssize_t n = ::pread(fd, content, sizeof content - 1, 0);
    holder = n > 0 ? HolderText(content) : "another program";
  }
  ::close(fd);
  return holder;
}

}  // namespace host
