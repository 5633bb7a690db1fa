// A serial device on the host (a tty, a USB adapter, a pty) behind the virtual UART.
#pragma once
#include <poll.h>

#include <cstddef>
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

// The foreground's sleep while it waits for a serial byte: BeginSerialWaits fills in
// one poll entry per open device (at most room) and EndSerialWaits, given the same
// entries after the poll, lets the foreground take the bytes that woke it. Always
// called in pairs, on the foreground, with no device opened or closed in between.
size_t BeginSerialWaits(pollfd* fds, size_t room);
void EndSerialWaits(const pollfd* fds, size_t count);
// After serial waits the devices' own threads are left aside until this: called on the
// foreground whenever it is about to wait for anything else (or for no time at all).
void ResumeSerialReceiving();

}  // namespace host
