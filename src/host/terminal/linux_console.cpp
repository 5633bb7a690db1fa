/*
 * Asks the kernel which modifiers are held, and judges from a release string whether the console
 * has an alternate screen.
 */
#include "host/terminal/linux_console.h"

#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include <cstdio>

#include "pc/memory.h"

namespace host {

int ConsoleShiftFlags(int fd) {
  // The same byte carries the request in and the kernel's modifier bits out.
  char arg = TIOCL_GETSHIFTSTATE;
  if (ioctl(fd, TIOCLINUX, &arg) != 0) return -1;
  unsigned state = static_cast<unsigned char>(arg);
  int flags = 0;
  if (state & (1u << KG_ALT)) flags |= pc::SHIFT_ALT;
  if (state & (1u << KG_CTRL)) flags |= pc::SHIFT_CTRL;
  if (state & (1u << KG_SHIFTL)) flags |= pc::SHIFT_LEFT;
  if (state & (1u << KG_SHIFTR)) flags |= pc::SHIFT_RIGHT;
  // A shift reported without its side counts as the left one.
  if ((state & (1u << KG_SHIFT)) && !(flags & (pc::SHIFT_LEFT | pc::SHIFT_RIGHT))) {
    flags |= pc::SHIFT_LEFT;
  }
  return flags;
}

bool ConsoleHasAlternateScreen(const char* kernelRelease) {
  int major = 0, minor = 0;
  if (!kernelRelease || std::sscanf(kernelRelease, "%d.%d", &major, &minor) != 2) return false;
  return major > 6 || (major == 6 && minor >= 18);
}

}  // namespace host
