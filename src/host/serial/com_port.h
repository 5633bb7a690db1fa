// COM1 and COM2 as the environment names them, for both programs' hosts.
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

// The device path behind COM1 (port 0) or COM2 (port 1): $ZQ5270_COM1 or $ZQ5270_COM2,
// else /dev/ttyS0 or /dev/ttyS1.
std::string ComPortPath(int port);
// Whether that path comes from the environment rather than the default.
bool ComPortPathIsSet(int port);

// The serial device of that port, traced when $ZQ5270_TRACE asks for it, its links
// noted in the host's link log (the history's notes tell from it what a transfer did).
std::unique_ptr<pc::SerialDevice> MakeComPort(int port);
// The same for the device at path, as port ("COM1") names it.
std::unique_ptr<pc::SerialDevice> MakeLinkDevice(const std::string& path, const std::string& port);

}  // namespace host
