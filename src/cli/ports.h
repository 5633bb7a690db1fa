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

// The roots the ports subcommand searches; a test points them at a tree of its own.
PortRoots& SearchedPortRoots();

struct PortEntry {
  std::string path;    // the name to give: /dev/serial/by-id/... when there is one
  std::string target;  // the device node a by-id name points at; empty for the others
  std::string kind;    // "USB", "ACM", "built-in", or "by-id" for a name with no device
  // What the adapter tells the kernel (sysfs), empty when it is not a USB device.
  std::string vendor;  // "FTDI"
  std::string model;   // "FT232R USB UART"
  std::string serial;  // "A1B2C3D4"
  std::string usbId;   // "0403:6001"

  // The device node itself: the target of a by-id name, else the path.
  const std::string& device() const { return target.empty() ? path : target; }
};

// USB and ACM adapters (each under its /dev/serial/by-id name when it has one, which
// stays the same wherever the adapter is plugged in), then the built-in ports the
// kernel found a UART behind, each group sorted; a by-id name whose device is not among
// them comes last.
std::vector<PortEntry> FindPorts(const PortRoots& roots);

// "FTDI FT232R USB UART, serial A1B2C3D4 (USB 0403:6001)", or empty.
std::string AdapterText(const PortEntry& port);

// Whether this user may open the device for reading and writing, and if not, what to do.
std::string AccessText(const std::string& path);

}  // namespace cli
