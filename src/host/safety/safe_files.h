// How every file of the safety net is opened: without following a link, without
// blocking on a FIFO, and only where the memory's own users could have put it. A folder
// of the net is trusted when it is ours, or when whoever made it could write the folder
// it is in (a folder shared by a group); one every user may write never is.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace host {

// A descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The folder name inside the open folder dir, made when asked and missing, with the
// umask's mode (and, as the kernel does, the group of a set-group-ID parent). A link, a
// file, or a folder another user could have planted is refused: why says so.
Fd OpenSafetyFolder(int dir, const std::string& name, bool make, std::string& why);

// A regular file inside an open folder of the net: O_NOFOLLOW, O_NONBLOCK, made (flags
// with O_CREAT) with the umask's mode. Anything else in its place is refused: why says so.
Fd OpenSafetyFile(int dir, const std::string& name, int flags, std::string& why);

// The names in an open folder ("." and ".." too).
std::vector<std::string> EntryNames(int folder);

// A name fit for a folder of its own: one path component, neither hidden nor "." or
// "..", at most 200 bytes, and nothing a terminal would act on.
bool SafeName(const std::string& name);

// text as it may reach a terminal: control bytes (and every byte beyond ASCII) shown as
// '?'.
std::string Printable(const std::string& text);

}  // namespace host
