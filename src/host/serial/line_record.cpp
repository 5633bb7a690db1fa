#include "host/serial/line_record.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// CLOCK_BOOTTIME: one clock for every program on the machine, going forward through
// suspend; a record from before a reboot is long settled whatever its figure says.
int64_t BootMicros() {
  timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Makes dir (one level) private to this user, or accepts it when it already is.
bool PrivateDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::string RecordPath(dev_t device) {
  std::string dir = PrivateStateDir();
  if (dir.empty()) return "";
  char name[64];
  std::snprintf(name, sizeof name, "/line-%u-%u", unsigned(major(device)), unsigned(minor(device)));
  return dir + name;
}

struct Times {
  int64_t atimeNs, mtimeNs;
};

bool TimesOf(int fd, Times& t) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  t.atimeNs = int64_t(st.st_atim.tv_sec) * 1'000'000'000 + st.st_atim.tv_nsec;
  t.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

std::string PrivateStateDir() {
  std::string base;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty()) {
      if (const passwd* pw = ::getpwuid(::geteuid())) h = pw->pw_dir ? pw->pw_dir : "";
    }
    if (h.empty() || h[0] != '/') return "";
    // Made as the state folder's convention wants them when missing.
    if (::mkdir((h + "/.local").c_str(), 0700) != 0 && errno != EEXIST) return "";
    base = h + "/.local/state";
  }
  if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return "";
  std::string dir = base + "/zq5270";
  if (!PrivateDir(dir)) return "";
  struct stat st;
  // Someone else able to write in it could plant a record.
  if (::lstat(dir.c_str(), &st) != 0 || (st.st_mode & 022) != 0) return "";
  return dir;
}

void RecordCleanEnd(int fd, dev_t device, int64_t settleUs) {
  Times t;
  std::string path = RecordPath(device);
  if (path.empty() || !TimesOf(fd, t)) return;
  char text[160];
  int n = std::snprintf(text, sizeof text,
                        "zq5270 line 1 %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                        uint64_t(device), t.atimeNs, t.mtimeNs, BootMicros() + settleUs);
  // Written whole under another name and put in place, so a reader never sees half.
  std::string part = path + ".new";
  int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                   0666);
  if (out < 0) return;
  bool ok = n > 0 && ::write(out, text, size_t(n)) == n;
  ok = ::close(out) == 0 && ok;
  if (!ok || ::rename(part.c_str(), path.c_str()) != 0) ::unlink(part.c_str());
}

int64_t TakeCleanEnd(int fd, dev_t device) {
  std::string path = RecordPath(device);
  if (path.empty()) return -1;
  int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return -1;
  char text[160] = {};
  struct stat st;
  bool mine = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  ssize_t got = mine ? ::read(in, text, sizeof text - 1) : -1;
  ::close(in);
  // Taken away now: if this link does not end cleanly, the next one must not trust it.
  ::unlink(path.c_str());
  uint64_t dev = 0;
  int64_t atimeNs = 0, mtimeNs = 0, settledAt = 0;
  Times now;
  if (got <= 0 ||
      std::sscanf(text, "zq5270 line 1 %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNd64, &dev,
                  &atimeNs, &mtimeNs, &settledAt) != 4 ||
      dev != uint64_t(device) || !TimesOf(fd, now)) {
    return -1;
  }
  // The device's times move when anyone reads or writes it (to the kernel's coarse
  // step): someone has used the line since.
  if (now.atimeNs != atimeNs || now.mtimeNs != mtimeNs) return -1;
  int64_t left = settledAt - BootMicros();
  return left > 0 ? left : 0;
}

}  // namespace host
