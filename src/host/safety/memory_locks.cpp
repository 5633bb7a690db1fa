#include "host/safety/memory_locks.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "host/safety/memory_history.h"

namespace host {

MemoryLocks::MemoryLocks(std::string dataDir, std::string program)
    : dataDir_(std::move(dataDir)), program_(std::move(program)) {}

std::string MemoryLocks::LockPathOf(const std::string& hostPath) const {
  // A link to another memory of the data folder is written through, so it is that memory.
  char real[PATH_MAX];
  if (::realpath(hostPath.c_str(), real) && hostPath != real) {
    std::string target = LockPathIn(real);
    if (!target.empty()) return target;
  }
  return LockPathIn(hostPath);
}

std::string MemoryLocks::LockPathIn(const std::string& hostPath) const {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return "";
  // A memory given by its path may still be one of the data folder.
  struct stat folder, data;
  if (::stat(hostPath.substr(0, slash).c_str(), &folder) != 0 ||
      ::stat(dataDir_.c_str(), &data) != 0 || folder.st_dev != data.st_dev ||
      folder.st_ino != data.st_ino) {
    return "";
  }
  return LockFolder() + "/zq5270-memory-" + std::to_string(data.st_dev) + "-" +
         std::to_string(data.st_ino) + "-" + MemoryName(hostPath.substr(slash + 1)) + ".lock";
}

std::string MemoryLocks::Hold(const std::string& hostPath) {
  std::string path = LockPathOf(hostPath);
  if (path.empty()) {
    Release();
    return "";
  }
  if (lock_.Held() && path == held_) return "";
  Release();
  if (lock_.Take(path, program_)) {
    held_ = path;
    return "";
  }
  std::string holder = OwnerLock::Holder(path);
  // A lock file this user cannot make (another's, in a shared lock folder) keeps no one out.
  return holder;
}

void MemoryLocks::Release() {
  lock_.Release();
  held_.clear();
}

}  // namespace host
