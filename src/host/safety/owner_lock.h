// A lock file that names its holder: held with flock, so it never outlives the process
// that holds it (a killed program leaves at most a file that nobody holds), and holding
// "PROGRAM PID" for whoever finds it taken. That name is believed only when the kernel
// shows that process with the file open, so a file that merely says "zq5270 1" names
// no one; otherwise the holder is whoever /proc shows having it open.
#pragma once
#include <sys/types.h>

#include <string>

#include "host/safety/safe_files.h"
#include "pc/file_sharing.h"

namespace host {

class OwnerLock {
 public:
  OwnerLock() = default;
  OwnerLock(const OwnerLock&) = delete;
  OwnerLock& operator=(const OwnerLock&) = delete;
  ~OwnerLock() { Release(); }

  // Takes the lock file name in the open folder (made when missing) for this process,
  // naming program and the pid in it.
  pc::Holding Take(int folder, const std::string& name, const std::string& program);
  // Gives it back and removes the file.
  void Release();
  // Whether it is held and still the file of its name (not removed or replaced by hand,
  // which would let another take a second lock).
  bool Held() const;

  // Who holds the lock file open on fd: "zq5270 (pid 1234)", else "another program";
  // "" when no one holds it any more.
  static std::string Holder(int fd);

 private:
  Fd fd_;
  Fd folder_;
  std::string name_;
};

}  // namespace host
