#include "host/serial/port_lock.h"

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "host/safety/holders.h"
#include "host/serial/serial_line_kind.h"

namespace host {

std::string PortHolder(const struct stat& node) {
  // The one with the flock, else whoever has the line open (a peer's own end aside).
  bool listed;
  for (pid_t pid : FlockHolders(node.st_dev, node.st_ino, listed)) return DescribeProcess(pid);
  for (pid_t pid : ProcessesWithOpen(node.st_rdev, 0, true)) {
    if (pid != ::getpid()) return DescribeProcess(pid);
  }
  return "another program";
}

std::string PortLock::Take(int fd, dev_t device) {
  Release();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    struct stat node;
    return ::fstat(fd, &node) == 0 ? PortHolder(node) : "another program";
  }
  // Others (not root) now cannot even open it, so no stray program writes into the link.
  // Not on a pty: its terminal end keeps the flag after a killed holder while the other
  // end stays open, and would then be shut to everyone; the flock is enough there.
  exclusive_ = !IsPtyTerminal(device) && ::ioctl(fd, TIOCEXCL) == 0;
  fd_ = fd;
  return "";
}

void PortLock::Release() {
  if (fd_ >= 0) {
    if (exclusive_) (void)::ioctl(fd_, TIOCNXCL);
    (void)::flock(fd_, LOCK_UN);
    fd_ = -1;
  }
}

}  // namespace host
