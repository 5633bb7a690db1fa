// Which program has a memory of the data folder open: a lock file per memory in the
// machine's lock folder, named after the data folder (its device and inode, so every path
// to it agrees) and the memory, held with flock by the program that has the memory open
// and naming it and its pid. zq5270 holds the memory it shows; the companion holds the
// one it changes, for the length of the change, and refuses when a zq5270 has it.
#pragma once
#include <string>

#include "host/safety/owner_lock.h"
#include "pc/file_sharing.h"

namespace host {

class MemoryLocks : public pc::FileSharing {
 public:
  // program: the name the lock file gives its holder ("zq5270").
  MemoryLocks(std::string dataDir, std::string program);

  // "" when hostPath is held now by this program (or is no memory of the data folder),
  // else who holds it.
  std::string Hold(const std::string& hostPath) override;
  void Release() override;

 private:
  // The lock file for a memory file of the data folder, "" for any other file.
  std::string LockPathOf(const std::string& hostPath) const;
  // The same for hostPath as it is named, its links not followed.
  std::string LockPathIn(const std::string& hostPath) const;

  std::string dataDir_;
  std::string program_;
  std::string held_;  // the lock file held now
  OwnerLock lock_;
};

}  // namespace host
