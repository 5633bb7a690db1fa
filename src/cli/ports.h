// The serial devices of this machine a radio cable could be on.
#pragma once
#include <string>
#include <vector>

namespace cli {

// Where to look; the real machine's unless a test says otherwise.
struct PortRoots {
  std::string dev = "/dev";
  std::string sys = "/sys";
};

struct PortEntry {
  std::string path;    // as found: /dev/serial/by-id/..., /dev/ttyUSB0
  std::string target;  // what a by-id name points at; empty for the others
  std::string kind;    // "by-id", "USB", "ACM", "built-in"
};

// The /dev/serial/by-id names, then USB and ACM adapters, then the built-in ports the
// kernel found a UART behind, each group sorted.
std::vector<PortEntry> FindPorts(const PortRoots& roots);

// Whether this user may open the device for reading and writing, and if not, what to do.
std::string AccessText(const std::string& path);

}  // namespace cli
