// Placeholders until the real bindings land; each is removed as it is written.
#include "host/printer.h"
#include "host/serial_device.h"
#include "host/wakeup.h"

namespace host {
void WakeIdle() {}
std::unique_ptr<pc::SerialDevice> MakeTtySerial(const std::string&) { return nullptr; }
bool SerialDevicePresent(const std::string&) { return false; }
}  // namespace host
