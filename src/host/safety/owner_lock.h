// A lock file that names its holder: held with flock, so it never outlives the process
// that holds it (a killed program leaves at most a file that nobody holds), and holding
// "PROGRAM PID" for whoever finds it taken.
#pragma once
#include <string>

namespace host {

// Where lock files live: the system's lock folder (/run/lock) where this user may write
// there, else $TMPDIR or /tmp.
std::string LockFolder();

class OwnerLock {
 public:
  OwnerLock() = default;
  OwnerLock(const OwnerLock&) = delete;
  OwnerLock& operator=(const OwnerLock&) = delete;
  ~OwnerLock() { Release(); }

  // Takes the lock file at path (made when missing) for this process, naming program and
  // the pid in it. False when another holds it, or it cannot be made.
  bool Take(const std::string& path, const std::string& program);
  // Gives it back and removes the file.
  void Release();
  bool Held() const { return fd_ >= 0; }

  // Who holds the lock file at path: "zq5270 (pid 1234)", "another program" when it is
  // held without a readable name, or "" when nobody holds it.
  static std::string Holder(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace host
