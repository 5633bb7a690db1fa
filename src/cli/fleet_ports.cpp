// --port values, globs expanded, each device once.
#include <glob.h>
#include <stdlib.h>

#include <cctype>
#include <set>

#include "cli/fleet.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "host/serial/com_port.h"

namespace cli {

namespace {

bool IsGlob(const std::string& s) { return s.find_first_of("*?[") != std::string::npos; }

// The device a value stands for, for telling two spellings of one port apart.
std::string DeviceOf(const std::string& value) {
  std::string upper = value;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string path = upper == "COM1"   ? host::ComPortPath(0)
                     : upper == "COM2" ? host::ComPortPath(1)
                                       : value;
  char real[4096];
  return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

}  // namespace

std::vector<std::string> ExpandPorts(const std::vector<std::string>& values) {
  std::vector<std::string> ports;
  std::set<std::string> devices;
  auto add = [&](const std::string& port) {
    if (devices.insert(DeviceOf(port)).second) ports.push_back(port);
  };
  for (const std::string& value : values) {
    if (!IsGlob(value)) {
      add(value);
      continue;
    }
    glob_t found{};
    int status = ::glob(value.c_str(), 0, nullptr, &found);
    if (status != 0 || found.gl_pathc == 0) {
      ::globfree(&found);
      throw UsageError{"--port '" + Printable(value) + "' matches no device"};
    }
    for (size_t i = 0; i < found.gl_pathc; ++i) add(found.gl_pathv[i]);
    ::globfree(&found);
  }
  return ports;
}

}  // namespace cli
