#include "host/serial/port_lock.h"

#include <errno.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "host/serial/serial_line_kind.h"

namespace host {

namespace {

std::string LockFileOf(dev_t device) {
  return LockFolder() + "/zq5270-tty-" + std::to_string(::major(device)) + "-" +
         std::to_string(::minor(device)) + ".lock";
}

}  // namespace

std::string PortHolder(dev_t device) {
  std::string holder = OwnerLock::Holder(LockFileOf(device));
  return holder.empty() ? "another program" : holder;
}

std::string PortLock::Take(int fd, dev_t device) {
  Release();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return PortHolder(device);
  // Others (not root) now cannot even open it, so no stray program writes into the link.
  // Not on a pty: its terminal end keeps the flag after a killed holder while the other
  // end stays open, and would then be shut to everyone; the flock is enough there.
  exclusive_ = !IsPtyTerminal(device) && ::ioctl(fd, TIOCEXCL) == 0;
  fd_ = fd;
  // Without its name the line is still ours; a busy message then names no one.
  (void)named_.Take(LockFileOf(device), program_invocation_short_name);
  return "";
}

void PortLock::Release() {
  // The name goes first, so it never names this program for a line already given back.
  named_.Release();
  if (fd_ >= 0) {
    if (exclusive_) (void)::ioctl(fd_, TIOCNXCL);
    (void)::flock(fd_, LOCK_UN);
    fd_ = -1;
  }
}

}  // namespace host
