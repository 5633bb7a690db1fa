#include "host/files/memory_locks.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "host/files/memory_history.h"

namespace host {

namespace {
constexpr char kFolder[] = ".lock";

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : "";
}
}  // namespace

MemoryLocks::MemoryLocks(std::string dataDir, std::string program)
    : dataDir_(std::move(dataDir)), program_(std::move(program)) {}

std::string MemoryLocks::LockPathOf(const std::string& hostPath) const {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return "";
  // A memory given by its path may still be one of the data folder.
  std::string folder = RealPath(hostPath.substr(0, slash));
  std::string data = RealPath(dataDir_);
  if (folder.empty() || folder != data) return "";
  return data + "/" + kFolder + "/" + MemoryName(hostPath.substr(slash + 1));
}

std::string MemoryLocks::Hold(const std::string& hostPath) {
  std::string path = LockPathOf(hostPath);
  if (path.empty()) {
    Release();
    return "";
  }
  if (lock_.Held() && path == held_) return "";
  Release();
  ::mkdir((RealPath(dataDir_) + "/" + kFolder).c_str(), 0777);
  if (lock_.Take(path, program_)) {
    held_ = path;
    return "";
  }
  std::string holder = OwnerLock::Holder(path);
  // A lock file that cannot be made (a read-only folder) keeps no one out.
  return holder;
}

void MemoryLocks::Release() {
  lock_.Release();
  held_.clear();
}

}  // namespace host
