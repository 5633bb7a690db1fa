// A serial device on the host (a tty, a USB adapter, a pty) behind the virtual UART.
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

// The device at path; opened only while the program holds the port. Received bytes
// are delivered on a thread of its own, which calls WakeIdle after each.
std::unique_ptr<pc::SerialDevice> MakeTtySerial(const std::string& path);

// Whether the device at path can be opened now (the BIOS table lists only those).
bool SerialDevicePresent(const std::string& path);

}  // namespace host
