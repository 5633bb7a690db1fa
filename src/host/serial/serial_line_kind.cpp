#include "host/serial/serial_line_kind.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace host {

namespace {

// The kernel's table of tty drivers: name, node, major, minor range and type per line.
// Serial ports are of type "serial", pty terminal ends "pty:slave"; the rest (consoles,
// /dev/tty, /dev/ptmx, the virtual terminals) are screens, not lines.
int DriverKind(unsigned major, unsigned minor) {
  std::ifstream in("/proc/tty/drivers");
  if (!in) return -1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, node, range, type;
    unsigned m = 0;
    if (!(fields >> name >> node >> m >> range >> type) || m != major) continue;
    unsigned low = 0, high = 0;
    size_t dash = range.find('-');
    try {
      low = unsigned(std::stoul(range.substr(0, dash)));
      high = dash == std::string::npos ? low : unsigned(std::stoul(range.substr(dash + 1)));
    } catch (...) {
      continue;
    }
    if (minor < low || minor > high) continue;
    return type == "serial" || type == "pty:slave" ? 1 : 0;
  }
  return 0;
}

// Without the table: refuse the known screens by number (major 5: /dev/tty, the
// console, /dev/ptmx; major 4 below 64: the virtual terminals). Opening then shows
// whether the rest is a terminal at all.
bool NotAScreen(unsigned major, unsigned minor) {
  return major != 5 && !(major == 4 && minor < 64);
}

// The controlling terminal's number from /proc/self/stat (the field after the state,
// the parent, the group and the session), in the kernel's encoding.
bool IsControllingTerminal(dev_t device) {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');  // the command name may hold anything, even ") "
  if (close == std::string::npos) return false;
  std::istringstream fields(text.substr(close + 1));
  std::string state;
  long parent = 0, group = 0, session = 0;
  unsigned long tty = 0;
  if (!(fields >> state >> parent >> group >> session >> tty) || tty == 0) return false;
  unsigned major = unsigned((tty >> 8) & 0xFFF);
  unsigned minor = unsigned((tty & 0xFF) | ((tty >> 12) & 0xFFF00));
  return ::major(device) == major && ::minor(device) == minor;
}

// The terminal on standard input, output or error, which may not be the controlling
// one (a program started with setsid).
bool IsStandardTerminal(dev_t device) {
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) return true;
  }
  return false;
}

}  // namespace

bool IsSerialLine(dev_t device) {
  // A line once found a serial one stays one for this process: a link looks at its line
  // several times, and the driver table and the controlling terminal cost a file each.
  // Only that answer is kept; a driver that loads later (an adapter plugged in) is
  // still found.
  static std::mutex mu;
  static pid_t knownBy = 0;
  static std::vector<dev_t> known;
  {
    std::lock_guard<std::mutex> lock(mu);
    if (knownBy != ::getpid()) known.clear();
    knownBy = ::getpid();
    if (std::find(known.begin(), known.end(), device) != known.end()) {
      return !IsStandardTerminal(device);
    }
  }
  unsigned major = ::major(device), minor = ::minor(device);
  int kind = DriverKind(major, minor);
  if (kind == 0 || (kind < 0 && !NotAScreen(major, minor))) return false;
  if (IsControllingTerminal(device) || IsStandardTerminal(device)) return false;
  std::lock_guard<std::mutex> lock(mu);
  if (knownBy == ::getpid() && known.size() < 16) known.push_back(device);
  return true;
}

bool IsPtyTerminal(dev_t device) {
  unsigned major = ::major(device);
  return major >= 136 && major <= 143;
}

}  // namespace host
