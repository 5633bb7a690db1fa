// Which program has a memory open: a lock file in the memory's own hidden folder beside
// it (FOLDER/.history/NAME/.lock, where its versions and scratch files live too), held
// with flock by the program that has the memory open and naming it and its pid. Only
// those who may write the memory's folder can touch it, and every program finds the
// same file however it names the memory (by name in the data folder, by a path, through
// a link). zq5270 holds the memory it shows; the companion holds the one it changes,
// for the length of the change.
#pragma once
#include <sys/types.h>

#include <string>

#include "host/safety/owner_lock.h"
#include "pc/file_sharing.h"

namespace host {

// The lock file's name in the memory's hidden folder.
constexpr char kLockName[] = ".lock";

// The memory's hidden folder (made when missing) for the memory file at hostPath,
// through the link when it is one; why says what failed.
Fd OpenMemoryFolder(const std::string& hostPath, bool make, std::string& why);

class MemoryLocks : public pc::FileSharing {
 public:
  // program: the name the lock file gives its holder ("zq5270").
  explicit MemoryLocks(std::string program);

  pc::Holding Hold(const std::string& hostPath) override;
  void Release() override;

 private:
  std::string program_;
  dev_t heldDev_ = 0;  // the hidden folder of the memory held now
  ino_t heldIno_ = 0;
  OwnerLock lock_;
};

}  // namespace host
