#include "host/serial/port_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Where the lock files live: the system's lock folder where this user may write there,
// else the temporary folder.
std::string LockFolder() {
  if (::access("/run/lock", W_OK | X_OK) == 0) return "/run/lock";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::string LockFileOf(dev_t device) {
  return LockFolder() + "/zq5270-tty-" + std::to_string(::major(device)) + "-" +
         std::to_string(::minor(device)) + ".lock";
}

// "zq5270 1234" as written into the lock file, shown as "zq5270 (pid 1234)".
std::string HolderText(const char* content) {
  char name[64] = {};
  long pid = 0;
  if (std::sscanf(content, "%63s %ld", name, &pid) != 2 || pid <= 0) return "another program";
  for (char* c = name; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) *c = '?';
  }
  return std::string(name) + " (pid " + std::to_string(pid) + ")";
}

}  // namespace

std::string PortHolder(dev_t device) {
  int fd = ::open(LockFileOf(device).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return "another program";
  std::string holder = "another program";
  // A lock file nobody holds is left over from an ended program and names no one.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    char content[96] = {};
    ssize_t n = ::pread(fd, content, sizeof content - 1, 0);
    if (n > 0) holder = HolderText(content);
  }
  ::close(fd);
  return holder;
}

std::string PortLock::Take(int fd, dev_t device) {
  Release();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return PortHolder(device);
  // Others (not root) now cannot even open it, so no stray program writes into the link.
  (void)::ioctl(fd, TIOCEXCL);
  fd_ = fd;
  std::string path = LockFileOf(device);
  int named = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (named >= 0 && ::flock(named, LOCK_EX | LOCK_NB) == 0) {
    char line[96];
    int n = std::snprintf(line, sizeof line, "%s %ld\n", program_invocation_short_name,
                          long(::getpid()));
    if (::ftruncate(named, 0) == 0 && ::pwrite(named, line, size_t(n), 0) == n) {
      named_ = named;
      namedPath_ = path;
      return "";
    }
  }
  // Without a name the line is still ours; a busy message then names no one.
  if (named >= 0) ::close(named);
  return "";
}

void PortLock::Release() {
  if (named_ >= 0) {
    // Removed while still held, so no one can find it naming this program any more; the
    // line itself is given back after it.
    ::unlink(namedPath_.c_str());
    ::close(named_);
    named_ = -1;
  }
  if (fd_ >= 0) {
    (void)::ioctl(fd_, TIOCNXCL);
    (void)::flock(fd_, LOCK_UN);
    fd_ = -1;
  }
}

}  // namespace host
