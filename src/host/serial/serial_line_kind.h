// Which character devices may be taken as a serial line: serial ports (a UART, a USB
// adapter) and pseudo terminals, but never a console, the controlling terminal's alias
// /dev/tty, the pty multiplexer, nor the terminal the program itself runs in.
#pragma once
#include <sys/types.h>

namespace host {

// Whether the device number stands for a serial port or a pty's terminal end that is
// not the program's own terminal. Looked up without opening anything.
bool IsSerialLine(dev_t device);

// Whether the device number is a pty's terminal end (Unix 98 ptys, majors 136-143).
bool IsPtyTerminal(dev_t device);

}  // namespace host
