#include "host/safety/memory_locks.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/safety/memory_history.h"

namespace host {

Fd OpenMemoryFolder(const std::string& hostPath, bool make, std::string& why) {
  std::string path = hostPath;
  struct stat st;
  char real[PATH_MAX];
  // A link is written through, so the memory is the file it points at.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), real)) {
    path = real;
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string memory = MemoryName(path);
  if (!SafeName(memory)) {
    why =
        "a name (a control character, a leading '.', or over 200 bytes) that can have no "
        "lock or history beside it";
    return Fd();
  }
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) {
    why = Printable(folder) + ": " + std::strerror(errno);
    return Fd();
  }
  Fd top = OpenSafetyFolder(dir.get(), kHistoryFolder, make, why);
  if (!top.ok()) {
    if (!why.empty()) why = Printable(folder) + "/" + kHistoryFolder + ": " + why;
    return Fd();
  }
  Fd own = OpenSafetyFolder(top.get(), memory, make, why);
  if (!own.ok() && !why.empty()) {
    why = Printable(folder) + "/" + kHistoryFolder + "/" + Printable(memory) + ": " + why;
  }
  return own;
}

MemoryLocks::MemoryLocks(std::string program) : program_(std::move(program)) {}

pc::Holding MemoryLocks::Hold(const std::string& hostPath) {
  std::string why;
  Fd folder = OpenMemoryFolder(hostPath, true, why);
  if (!folder.ok()) {
    Release();
    return {pc::Holding::State::Refused, why.empty() ? "its folder is gone" : why};
  }
  struct stat st;
  if (::fstat(folder.get(), &st) != 0) return {pc::Holding::State::Refused, std::strerror(errno)};
  if (lock_.Held() && st.st_dev == heldDev_ && st.st_ino == heldIno_) return {};
  Release();
  pc::Holding held = lock_.Take(folder.get(), kLockName, program_);
  if (held.state == pc::Holding::State::Held) {
    heldDev_ = st.st_dev;
    heldIno_ = st.st_ino;
  }
  return held;
}

void MemoryLocks::Release() {
  lock_.Release();
  heldDev_ = 0;
  heldIno_ = 0;
}

}  // namespace host
