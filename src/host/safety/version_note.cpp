#include "host/safety/version_note.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {
std::string NoteName(const std::string& id) { return id + ".TXT"; }

bool IsRegular(int folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// The length of the UTF-8 sequence that starts at s[i], 0 when it is broken.
size_t SequenceLength(const std::string& s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80             ? 1
             : (c & 0xE0) == 0xC0 ? 2
             : (c & 0xF0) == 0xE0 ? 3
             : (c & 0xF8) == 0xF0 ? 4
                                  : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}
}  // namespace

std::string VersionNoteText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = SequenceLength(text, i);
    auto c = static_cast<unsigned char>(text[i]);
    // C0 and C1 controls and DEL: a terminal would act on them.
    bool control = (n == 1 && (c < 0x20 || c == 0x7F)) ||
                   (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    std::string piece = n == 0 || control ? "?" : text.substr(i, n);
    if (out.size() + piece.size() > kVersionNoteSize) break;
    out += piece;
    i += n ? n : 1;
  }
  return out;
}

bool WriteVersionNote(int folder, const std::string& id, const std::string& text) {
  std::string name = NoteName(id), line = VersionNoteText(text) + "\n";
  // A note left under the name (the number taken again after a clean-up) gives way.
  if (IsRegular(folder, name)) ::unlinkat(folder, name.c_str(), 0);
  int fd = ::openat(folder, name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlinkat(folder, name.c_str(), 0);
  return ok;
}

std::string ReadVersionNote(int folder, const std::string& id) {
  int fd = ::openat(folder, NoteName(id).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st;
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buffer[kVersionNoteSize + 2];
    ssize_t n;
    do {
      n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n > 0) text.assign(buffer, size_t(n));
  }
  ::close(fd);
  size_t end = text.find('\n');
  return VersionNoteText(text.substr(0, end));
}

void RemoveVersionNote(int folder, const std::string& id) {
  std::string name = NoteName(id);
  if (IsRegular(folder, name)) ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace host
