// Finding the serial devices: the device nodes in /dev, their stable names in
// /dev/serial/by-id, and what a USB adapter says of itself in sysfs.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "cli/ports.h"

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

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

// The first line of a sysfs attribute, trimmed and kept short: it is the adapter's own
// text, so anything may be in it.
std::string Attribute(const std::string& dir, const char* name) {
  std::ifstream f(dir + "/" + name);
  std::string line;
  if (!std::getline(f, line)) return "";
  if (line.size() > 80) line.resize(80);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

PortEntry Entry(const std::string& path, const std::string& target, const char* kind) {
  PortEntry port;
  port.path = path;
  port.target = target;
  port.kind = kind;
  return port;
}

// The kernel names a UART type for a built-in port that has one; 0 means none answered.
bool UartBehind(const PortRoots& roots, const std::string& name) {
  std::ifstream type(roots.sys + "/class/tty/" + name + "/type");
  int value = 0;
  return type >> value && value != 0;
}

// The USB device a tty belongs to: up from its sysfs device (the interface, or a port
// under it) to the folder that holds idVendor.
void ReadUsbDevice(const PortRoots& roots, const std::string& name, PortEntry& port) {
  std::string dir = RealPath(roots.sys + "/class/tty/" + name + "/device");
  std::string top = RealPath(roots.sys);
  for (int up = 0; up < 4 && !dir.empty() && dir.size() > top.size(); ++up) {
    std::string vendorId = Attribute(dir, "idVendor");
    if (!vendorId.empty()) {
      port.vendor = Attribute(dir, "manufacturer");
      port.model = Attribute(dir, "product");
      port.serial = Attribute(dir, "serial");
      port.usbId = vendorId + ":" + Attribute(dir, "idProduct");
      return;
    }
    dir = dir.substr(0, dir.rfind('/'));
  }
}

}  // namespace

PortRoots& SearchedPortRoots() {
  static PortRoots roots;
  return roots;
}

std::vector<PortEntry> FindPorts(const PortRoots& roots) {
  std::vector<PortEntry> ports;
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (const std::string& name : Entries(roots.dev)) {
      if (!StartsWith(name, prefix)) continue;
      PortEntry port = Entry(roots.dev + "/" + name, "", prefix[3] == 'U' ? "USB" : "ACM");
      ReadUsbDevice(roots, name, port);
      ports.push_back(port);
    }
  }
  for (const std::string& name : Entries(roots.dev)) {
    if (StartsWith(name, "ttyS") && UartBehind(roots, name)) {
      ports.push_back(Entry(roots.dev + "/" + name, "", "built-in"));
    }
  }
  // The stable names take the place of the node they point at.
  std::string byId = roots.dev + "/serial/by-id";
  for (const std::string& name : Entries(byId)) {
    std::string path = byId + "/" + name;
    std::string target = RealPath(path);
    auto it = std::find_if(ports.begin(), ports.end(), [&](const PortEntry& p) {
      return p.target.empty() && !target.empty() && RealPath(p.path) == target;
    });
    if (it != ports.end()) {
      it->target = it->path;
      it->path = path;
    } else {
      ports.push_back(Entry(path, target.empty() ? "(nothing)" : target, "by-id"));
    }
  }
  return ports;
}

std::string AdapterText(const PortEntry& port) {
  if (port.usbId.empty()) return "";
  std::string text = port.vendor;
  if (!port.model.empty()) text += (text.empty() ? "" : " ") + port.model;
  if (!port.serial.empty())
    text += (text.empty() ? "" : ", ") + std::string("serial ") + port.serial;
  return text + (text.empty() ? "" : " ") + "(USB " + port.usbId + ")";
}

}  // namespace cli
