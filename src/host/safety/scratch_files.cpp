#include "host/safety/scratch_files.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {
bool Digits(const std::string& s) {
  return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

// .PID-N.tmp of a process that has ended.
bool IsStale(const std::string& name) {
  if (name.size() < 8 || name[0] != '.' || name.substr(name.size() - 4) != ".tmp") return false;
  size_t dash = name.find('-');
  if (dash == std::string::npos) return false;
  std::string pid = name.substr(1, dash - 1), n = name.substr(dash + 1, name.size() - dash - 5);
  if (!Digits(pid) || !Digits(n)) return false;
  return ::kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH;
}
}  // namespace

std::string ScratchName(unsigned n) {
  return "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
}

Fd CreateScratch(int folder, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = ScratchName(++counter);
    // 0666: the umask decides, as for every file the user makes.
    int fd = ::openat(folder, name.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return Fd(fd);
  }
  errno = EEXIST;
  return Fd();
}

void RemoveStaleScratch(int folder) {
  for (const std::string& n : EntryNames(folder)) {
    struct stat st;
    // Only this user's own regular files: another user's saver cleans up its own.
    if (IsStale(n) && ::fstatat(folder, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
      ::unlinkat(folder, n.c_str(), 0);
    }
  }
}

}  // namespace host
