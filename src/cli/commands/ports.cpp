// ports [--json]: the serial devices, what COM1 and COM2 are set to, and who may open them.
#include "cli/ports.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/configuration.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "host/serial/com_port.h"
#include "host/serial/port_access.h"
#include "memory/config.h"

namespace cli {

namespace {

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// COM1 and COM2 (0 and 1) where they are set to this device, by any of its names.
std::vector<int> ComPortsOf(const std::string& device) {
  std::vector<int> found;
  char resolved[PATH_MAX];
  std::string real = realpath(device.c_str(), resolved) ? resolved : device;
  for (int port = 0; port < 2; ++port) {
    std::string path = host::ComPortPath(port);
    if ((realpath(path.c_str(), resolved) ? resolved : path) == real) found.push_back(port);
  }
  return found;
}

}  // namespace

std::string AccessText(const std::string& path) {
  if (::access(path.c_str(), R_OK | W_OK) == 0) return "may be opened";
  if (errno == ENOENT) return "not there";
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::string("cannot be looked at: ") + strerror(errno);
  std::string advice = host::PermissionAdvice(path);
  if (advice.rfind("log in again", 0) == 0) return "may not be opened yet: " + advice;
  if (advice.rfind("only", 0) == 0) return "may not be opened (only its owner may)";
  return "may not be opened: " + advice;
}

int PortsCommand(Invocation& call) {
  ArgList args(call);
  bool json = args.Flag("--json");
  args.Operands(0, 0);

  // The program's own port, when its configuration can be read.
  int current = -1;
  try {
    ReadConfiguration();
    current = (zq::Config.PortFlags & zq::PORT_MASK) != 0 ? 1 : 0;
  } catch (const Failure&) {
  }

  std::string text;
  std::vector<std::string> devices, comPorts;
  std::vector<PortEntry> ports = FindPorts(SearchedPortRoots());
  if (ports.empty()) text += "No serial devices found.\n";
  bool stableNames = false;
  for (const PortEntry& p : ports) {
    std::string access = AccessText(p.device());
    std::string adapter = AdapterText(p);
    std::string com;
    std::vector<std::string> comNames;
    for (int port : ComPortsOf(p.device())) {
      comNames.push_back(JsonString("COM" + std::to_string(port + 1)));
      com += (com.empty() ? "" : ", ") + std::string("COM") + std::to_string(port + 1);
      if (port == current) com += " (the port the program uses)";
    }
    std::string what = p.kind == "built-in" ? "built-in port"
                       : p.kind == "by-id"  ? "a stable name for " + p.target
                                            : p.kind + " adapter";
    if (!p.target.empty() && p.kind != "by-id") what += " " + p.target;
    if (!adapter.empty()) what += ": " + adapter;
    text += Printable(p.path) + "\n  " + Printable(what) + "\n  " + access +
            (com.empty() ? "" : "; set as " + com) + "\n";
    stableNames = stableNames || p.path.find("/by-id/") != std::string::npos;
    auto orNull = [](const std::string& s) { return s.empty() ? "null" : JsonString(s); };
    devices.push_back(JsonObject({{"path", JsonString(p.path)},
                                  {"target", orNull(p.target)},
                                  {"kind", JsonString(p.kind)},
                                  {"vendor", orNull(p.vendor)},
                                  {"model", orNull(p.model)},
                                  {"serial", orNull(p.serial)},
                                  {"usb", orNull(p.usbId)},
                                  {"com", "[" + Joined(comNames) + "]"},
                                  {"access", JsonString(access)}}));
  }
  if (stableNames) {
    text +=
        "\nA /dev/serial/by-id name stays the same wherever the adapter is plugged in:\n"
        "give it to --port or $ZQ5270_COM1.\n";
  }

  text += "\n";
  for (int port = 0; port < 2; ++port) {
    const char* variable = port == 0 ? "ZQ5270_COM1" : "ZQ5270_COM2";
    std::string path = host::ComPortPath(port);
    std::string line =
        "COM" + std::to_string(port + 1) + " is " + Printable(path) +
        (host::ComPortPathIsSet(port) ? std::string(" ($") + variable + ")" : " (the default)");
    if (port == current) line += ", the port the program uses";
    // Looked at, not opened: opening a tty raises DTR and RTS on a cable that may be live.
    struct stat st;
    std::string state;
    if (::stat(path.c_str(), &st) != 0) {
      state = "nothing there now";
    } else if (!S_ISCHR(st.st_mode)) {
      state = "no device (not a character device)";
    } else {
      state = "a device that " + AccessText(path);
    }
    text += line + ": " + state + "\n";
    comPorts.push_back(
        JsonObject({{"name", JsonString("COM" + std::to_string(port + 1))},
                    {"path", JsonString(path)},
                    {"variable", host::ComPortPathIsSet(port) ? JsonString(variable) : "null"},
                    {"current", JsonBool(port == current)},
                    {"state", JsonString(state)}}));
  }
  WriteOut(json ? JsonDocument({{"devices", JsonArray(devices)}, {"com", JsonArray(comPorts)}})
                : text);
  return 0;
}

}  // namespace cli
