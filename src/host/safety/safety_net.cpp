#include "host/safety/safety_net.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/safety/safe_files.h"
#include "host/safety/scratch_files.h"
#include "pc/content_keeper.h"

namespace host {

namespace {
constexpr size_t kMemoryFileSize = 2886;
SafetyNet* boundNet = nullptr;

std::string Base(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool EndsWithDat(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return end == ".DAT";
}

// The content of a memory file (NAME.DAT of 2886 bytes, through a link the user made).
bool ReadMemoryFile(const std::string& hostPath, std::string& content) {
  if (!EndsWithDat(Base(hostPath))) return false;
  Fd fd(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size != off_t(kMemoryFileSize)) {
    return false;
  }
  content.resize(kMemoryFileSize);
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::read(fd.get(), content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  const passwd* pw = ::getpwuid(::geteuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}
}  // namespace

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::string(state) + "/zq5270";
  return HomeFolder() + "/.local/state/zq5270";
}

std::string MakeStateFolder(const std::string& folder) {
  // The parents as a user's own folders are made; the last one private.
  for (size_t at = 1; at != std::string::npos;) {
    at = folder.find('/', at + 1);
    std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), at == std::string::npos ? 0700 : 0777) != 0 && errno != EEXIST) {
      return Printable(part) + ": " + std::strerror(errno);
    }
  }
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) return Printable(folder) + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    return Printable(folder) + ": not a folder of this user's; no copy is kept there";
  }
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return Printable(folder) + ": " + std::strerror(errno);
  }
  return "";
}

SafetyNet::SafetyNet(Options options)
    : options_(std::move(options)),
      history_(options_.dataDir, options_.now, options_.report),
      locks_(options_.program) {}

SafetyNet::~SafetyNet() {
  if (bound_) {
    pc::BindFileSharing(nullptr);
    pc::BindContentKeeper(nullptr);
    boundNet = nullptr;
  }
}

void SafetyNet::Bind() {
  pc::BindContentKeeper(this);
  pc::BindFileSharing(this);
  boundNet = this;
  bound_ = true;
}

SafetyNet* BoundSafetyNet() { return boundNet; }

bool SafetyNet::Replacing(const std::string& hostPath) {
  lastPath_ = hostPath;
  lastWhere_.clear();
  kept_ = false;
  std::string content;
  if (!ReadMemoryFile(hostPath, content)) return false;  // not a memory file: not ours
  if (history_.Keep(Base(hostPath), content)) {
    kept_ = true;
    return true;
  }
  // What no version holds is never saved over: it goes into a copy of its own.
  std::string copy;
  if (!CopyAside(Base(hostPath), content, copy)) return false;
  lastWhere_ = copy;
  KeptAside(hostPath, copy);
  return true;
}

bool SafetyNet::MayLose(const std::string& hostPath) {
  std::string content;
  return !ReadMemoryFile(hostPath, content);
}

void SafetyNet::KeptAside(const std::string& hostPath, const std::string& copy) {
  lastPath_ = hostPath;
  lastWhere_ = copy;
  kept_ = true;
  history_.KeptAside(hostPath, copy);
}

int SafetyNet::CreateScratch(const std::string& target, std::string& scratch) {
  if (!EndsWithDat(Base(target))) return -ENOSYS;
  // The rename must be allowed in the memory's folder too; where it is not (a read-only
  // folder), the system writes the file in place.
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return -errno;
  std::string why;
  Fd folder = OpenMemoryFolder(target, true, why);
  if (!folder.ok()) return -ENOSYS;
  RemoveStaleScratch(folder.get());
  std::string name;
  Fd fd = host::CreateScratch(folder.get(), name);
  if (!fd.ok()) return -errno;
  // The path through the folder as opened: the memory's own, links resolved.
  char link[64], real[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder.get());
  ssize_t n = ::readlink(link, real, sizeof real - 1);
  if (n <= 0) {
    ::unlinkat(folder.get(), name.c_str(), 0);
    return -ENOSYS;
  }
  scratch = std::string(real, size_t(n)) + "/" + name;
  return fd.Release();
}

bool SafetyNet::LastKept(const std::string& hostPath, std::string& copy) const {
  copy = lastWhere_;
  return hostPath == lastPath_ && kept_;
}

bool SafetyNet::CopyAside(const std::string& name, const std::string& content, std::string& copy) {
  const std::string& folder = options_.stateFolder;
  std::string why = folder.empty() ? "no folder for copies" : MakeStateFolder(folder);
  auto fail = [&] {
    Tell("no copy of the old content of " + Printable(name) + " could be kept in " +
         Printable(folder) + ": " + why + "; it is left as it was");
    return false;
  };
  if (!why.empty()) return fail();
  std::string memory = MemoryName(name);
  if (!SafeName(memory)) memory = "MEMORY";
  std::string stamp = HistoryId(options_.now ? options_.now() : pc::LocalTime{}, 1);
  stamp = stamp.substr(stamp.find('-') + 1);
  for (int n = 1; n < 1000; ++n) {
    copy = folder + "/" + memory + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".DAT";
    // Created new, never over anything: the folder is this user's alone anyway.
    Fd fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok() && errno == EEXIST) continue;
    if (!fd.ok()) break;
    bool ok = ::write(fd.get(), content.data(), content.size()) == ssize_t(content.size()) &&
              ::fsync(fd.get()) == 0;
    if (::close(fd.Release()) == 0 && ok) return true;
    ::unlink(copy.c_str());
    break;
  }
  why = std::strerror(errno ? errno : EIO);
  return fail();
}

pc::Holding SafetyNet::Hold(const std::string& hostPath) {
  pc::Holding held = locks_.Hold(hostPath);
  if (held.state == pc::Holding::State::Refused && options_.reportUnlockable) {
    Tell(Printable(Base(hostPath)) + " cannot be locked against other programs (" + held.text +
         "); a change made to it meanwhile is named at exit");
  }
  return held;
}

void SafetyNet::Release() { locks_.Release(); }

void SafetyNet::Tell(const std::string& message) {
  if (options_.report && told_.insert(message).second) options_.report(message);
}

}  // namespace host
