#include "host/safety/holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/safety/safe_files.h"

namespace host {

namespace {
bool AllDigits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

bool HasOpen(const std::string& fdFolder, dev_t dev, ino_t ino, bool isDevice) {
  DIR* dir = ::opendir(fdFolder.c_str());
  if (!dir) return false;  // another user's process, or one that just ended
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    if (!AllDigits(e->d_name)) continue;
    struct stat st;
    // stat follows the kernel's link to what the descriptor has open, without opening it.
    if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0) continue;
    found =
        isDevice ? S_ISCHR(st.st_mode) && st.st_rdev == dev : st.st_dev == dev && st.st_ino == ino;
    if (found) break;
  }
  ::closedir(dir);
  return found;
}
}  // namespace

std::vector<pid_t> ProcessesWithOpen(dev_t dev, ino_t ino, bool isDevice) {
  std::vector<pid_t> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
  while (dirent* e = ::readdir(proc)) {
    if (!AllDigits(e->d_name)) continue;
    pid_t pid = pid_t(std::atol(e->d_name));
    if (HasOpen(std::string("/proc/") + e->d_name + "/fd", dev, ino, isDevice)) out.push_back(pid);
  }
  ::closedir(proc);
  return out;
}

std::vector<pid_t> FlockHolders(dev_t dev, ino_t ino, bool& listed) {
  std::vector<pid_t> out;
  FILE* locks = std::fopen("/proc/locks", "re");
  listed = locks != nullptr;
  if (!locks) return out;
  char line[256];
  while (std::fgets(line, sizeof line, locks)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; a "->" line is a waiter.
    char kind[16], mode[16], access[16];
    long pid;
    unsigned major, minor;
    unsigned long long inode;
    if (std::strstr(line, "->") || std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind,
                                               mode, access, &pid, &major, &minor, &inode) != 7) {
      continue;
    }
    if (std::strcmp(kind, "FLOCK") == 0 && pid > 0 && major == ::major(dev) &&
        minor == ::minor(dev) && inode == ino) {
      out.push_back(pid_t(pid));
    }
  }
  std::fclose(locks);
  return out;
}

std::string DescribeProcess(pid_t pid) {
  std::string name;
  int fd = ::open(("/proc/" + std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[64];
    ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n > 0) name.assign(buffer, size_t(n));
    while (!name.empty() && name.back() == '\n') name.pop_back();
  }
  if (name.empty()) name = "a program";
  return Printable(name) + " (pid " + std::to_string(pid) + ")";
}

}  // namespace host
