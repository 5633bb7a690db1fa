#include "host/terminal/linux_console.h"

#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include "pc/memory.h"

namespace host {

int ConsoleShiftFlags(int fd) {
  char arg = TIOCL_GETSHIFTSTATE;
  if (ioctl(fd, TIOCLINUX, &arg) != 0) return -1;
  unsigned state = static_cast<unsigned char>(arg);
  int flags = 0;
  if (state & (1u << KG_ALT)) flags |= pc::SHIFT_ALT;
  if (state & (1u << KG_CTRL)) flags |= pc::SHIFT_CTRL;
  if (state & (1u << KG_SHIFTL)) flags |= pc::SHIFT_LEFT;
  if (state & (1u << KG_SHIFTR)) flags |= pc::SHIFT_RIGHT;
  if ((state & (1u << KG_SHIFT)) && !(flags & (pc::SHIFT_LEFT | pc::SHIFT_RIGHT))) {
    flags |= pc::SHIFT_LEFT;
  }
  return flags;
}

}  // namespace host
