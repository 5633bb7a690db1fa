// A serial device on the host (a tty, a USB adapter, a pty) behind the virtual UART.
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

// The device at path; opened only while the program holds the port, and only when it
// is a serial port or a pty (anything else is refused unopened). Received bytes are
// delivered on a thread of its own, which calls WakeIdle after each.
std::unique_ptr<pc::SerialDevice> MakeTtySerial(const std::string& path);

// Whether path names a serial port or a pty other than the program's own terminal;
// looked at without opening it.
bool SerialDevicePresent(const std::string& path);

}  // namespace host
