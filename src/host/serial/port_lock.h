// Holding a serial line for one link: the device is locked (flock) and a serial port set
// exclusive (TIOCEXCL), the way serial terminal programs take a line. Whoever finds it
// busy is named from /proc (the processes that have the device open, as fuser finds
// them), not from a file in a folder every user may write. The flock never outlives a
// program that is killed.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace host {

class PortLock {
 public:
  PortLock() = default;
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;
  ~PortLock() { Release(); }

  // Takes the line open on fd (device: its number). "" when taken, else who holds it
  // ("zq5270 (pid 1234)", or "another program").
  std::string Take(int fd, dev_t device);
  // Gives it back; fd is still open and is closed by the caller.
  void Release();

 private:
  int fd_ = -1;  // the line, while held
  bool exclusive_ = false;
};

// Who holds the line whose device node is node: the process with its flock, else the
// first other with it open, "zq5270 (pid 1234)"; "another program" when this user may
// not look at it.
std::string PortHolder(const struct stat& node);

}  // namespace host
