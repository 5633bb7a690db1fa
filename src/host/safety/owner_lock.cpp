#include "host/safety/owner_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/safety/holders.h"

namespace host {

namespace {
// Whether fd is still the file name in folder: a holder removes its file as it gives it
// back, so a lock taken on a file already removed holds nothing.
bool StillThere(int fd, int folder, const std::string& name) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 &&
         ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
}  // namespace

pc::Holding OwnerLock::Take(int folder, const std::string& name, const std::string& program) {
  Release();
  for (int tries = 0; tries < 20; ++tries) {
    std::string why;
    Fd fd = OpenSafetyFile(folder, name, O_RDWR | O_CREAT, why);
    // One of the memory's other users made it without write for this one: a lock
    // needs no more than reading.
    if (!fd.ok() && why == std::strerror(EACCES)) {
      std::string readOnly;
      fd = OpenSafetyFile(folder, name, O_RDONLY, readOnly);
      if (!fd.ok() && readOnly != std::strerror(ENOENT)) why = readOnly;
    }
    if (!fd.ok()) return {pc::Holding::State::Refused, "its lock file " + name + ": " + why};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        std::string holder = Holder(fd.get());
        // Given back between the two looks: try again.
        if (holder.empty()) continue;
        return {pc::Holding::State::Busy, holder};
      }
      return {pc::Holding::State::Refused,
              "its lock file " + name + " cannot be locked: " + std::strerror(errno)};
    }
    if (!StillThere(fd.get(), folder, name)) continue;
    std::string line = program + " " + std::to_string(long(::getpid())) + "\n";
    // Written, then cut to its length: a cut to nothing first would have ext4 flush the
    // file at its last close (its guard for files replaced by truncation), a millisecond
    // at every give-back.
    if (::pwrite(fd.get(), line.data(), line.size(), 0) == ssize_t(line.size())) {
      (void)!::ftruncate(fd.get(), off_t(line.size()));
    }
    folder_ = Fd(::dup(folder));
    name_ = name;
    fd_ = std::move(fd);
    return {};
  }
  return {pc::Holding::State::Busy, "another program"};
}

bool OwnerLock::Held() const {
  return fd_.ok() && folder_.ok() && StillThere(fd_.get(), folder_.get(), name_);
}

void OwnerLock::Release() {
  if (!fd_.ok()) return;
  bool ours = Held();
  // Removed while still held, so no one finds it naming this program any more; a file
  // of that name that is not this one is another's.
  if (ours) ::unlinkat(folder_.get(), name_.c_str(), 0);
  fd_ = Fd();
  folder_ = Fd();
  name_.clear();
}

std::string OwnerLock::Holder(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return "another program";
  // The kernel's list of flocks says who holds it; failing that (a file system that
  // shows other numbers there), whoever has it open.
  bool listed = false;
  std::vector<pid_t> open = FlockHolders(st.st_dev, st.st_ino, listed);
  // The kernel lists no one: the lock was given back since it was found taken.
  if (listed && open.empty() && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return "";
  }
  if (open.empty()) open = ProcessesWithOpen(st.st_dev, st.st_ino, false);
  char content[96] = {};
  char program[64] = {};
  long pid = 0;
  ssize_t n = ::pread(fd, content, sizeof content - 1, 0);
  if (n > 0 && std::sscanf(content, "%63s %ld", program, &pid) == 2 && pid > 0 &&
      std::find(open.begin(), open.end(), pid_t(pid)) != open.end()) {
    return Printable(program) + " (pid " + std::to_string(pid) + ")";
  }
  // The name is another's word: the first other process with the file open holds it.
  for (pid_t p : open) {
    if (p != ::getpid()) return DescribeProcess(p);
  }
  return "another program";
}

}  // namespace host
