// ports [--json]: the serial devices, what COM1 and COM2 are set to, and who may open them.
#include "cli/ports.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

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

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The kernel names a UART type for a built-in port that has one; 0 means none answered.
bool UartBehind(const PortRoots& roots, const std::string& name) {
  std::ifstream type(roots.sys + "/class/tty/" + name + "/type");
  int value = 0;
  return type >> value && value != 0;
}

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::vector<PortEntry> FindPorts(const PortRoots& roots) {
  std::vector<PortEntry> ports;
  std::string byId = roots.dev + "/serial/by-id";
  for (const std::string& name : Entries(byId)) {
    std::string path = byId + "/" + name;
    char target[4096];
    char* resolved = realpath(path.c_str(), target);
    ports.push_back({path, resolved ? target : "(nothing)", "by-id"});
  }
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (const std::string& name : Entries(roots.dev)) {
      if (StartsWith(name, prefix)) {
        ports.push_back({roots.dev + "/" + name, "", prefix[3] == 'U' ? "USB" : "ACM"});
      }
    }
  }
  for (const std::string& name : Entries(roots.dev)) {
    if (StartsWith(name, "ttyS") && UartBehind(roots, name)) {
      ports.push_back({roots.dev + "/" + name, "", "built-in"});
    }
  }
  return ports;
}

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
  std::string text;
  std::vector<std::string> devices, comPorts;
  std::vector<PortEntry> ports = FindPorts(PortRoots{});
  if (ports.empty()) text += "No serial devices found.\n";
  size_t width = 0;
  for (const PortEntry& p : ports) {
    width = std::max(width, p.path.size() + (p.target.empty() ? 0 : p.target.size() + 4));
  }
  for (const PortEntry& p : ports) {
    std::string name = p.target.empty() ? p.path : p.path + " -> " + p.target;
    std::string access = AccessText(p.target.empty() ? p.path : p.target);
    text += Padded(Printable(name), width) + "  " + Padded(p.kind, 8) + "  " + access + "\n";
    devices.push_back(JsonObject({{"path", JsonString(p.path)},
                                  {"target", p.target.empty() ? "null" : JsonString(p.target)},
                                  {"kind", JsonString(p.kind)},
                                  {"access", JsonString(access)}}));
  }

  // The program's own port, when its configuration can be read.
  int current = -1;
  try {
    ReadConfiguration();
    current = (zq::Config.PortFlags & zq::PORT_MASK) != 0 ? 1 : 0;
  } catch (const Failure&) {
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
