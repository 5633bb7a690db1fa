#include "host/serial/com_port.h"

#include <cstdlib>

#include "host/serial/serial_device.h"
#include "host/trace/link_watch.h"
#include "host/trace/traced_serial.h"

namespace host {

namespace {
const char* Variable(int port) { return port == 0 ? "ZQ5270_COM1" : "ZQ5270_COM2"; }
}  // namespace

bool ComPortPathIsSet(int port) {
  // A variable set to nothing counts as unset.
  const char* v = std::getenv(Variable(port));
  return v && *v;
}

std::string ComPortPath(int port) {
  if (ComPortPathIsSet(port)) return std::getenv(Variable(port));
  return port == 0 ? "/dev/ttyS0" : "/dev/ttyS1";
}

std::unique_ptr<pc::SerialDevice> MakeLinkDevice(const std::string& path, const std::string& port) {
  return MakeWatched(TracedFromEnvironment(MakeTtySerial(path), port, path));
}

std::unique_ptr<pc::SerialDevice> MakeComPort(int port) {
  return MakeLinkDevice(ComPortPath(port), port == 0 ? "COM1" : "COM2");
}

}  // namespace host
