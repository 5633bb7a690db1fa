// Holding a serial line for one link: the device is locked (flock) and a serial port set
// exclusive (TIOCEXCL), the way serial terminal programs take a line, and a small lock file names
// the program and its pid for whoever finds the line busy. Both are flocks, so neither
// outlives a program that is killed.
#pragma once
#include <sys/types.h>

#include <string>

#include "host/safety/owner_lock.h"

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
  OwnerLock named_;
};

// Who holds the line with that device number: "zq5270 (pid 1234)" while a program of
// ours names itself in its lock file, else "another program".
std::string PortHolder(dev_t device);

}  // namespace host
