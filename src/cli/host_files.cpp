#include "cli/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "cli/messages.h"
#include "cli/subcommand.h"
#include "host/printer/printer_status.h"
#include "host/signals/signals.h"
#include "host/signals/standard_streams.h"

namespace cli {

namespace {
// A hundred channels take some 10 KB; anything far beyond is no channel list.
constexpr size_t kMaxInput = 16u << 20;

std::string Shown(const std::string& path) {
  return path == "-" ? "standard input" : Printable(path);
}

[[noreturn]] void Fail(const std::string& path, int error) {
  throw Failure{Shown(path), std::strerror(error)};
}

bool WriteAll(int fd, const std::string& text) {
  return host::WriteAllBytes(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A memory file: NAME.DAT of 2886 bytes, also behind a link of any name.
bool IsMemoryFile(const std::string& path, const struct stat& st) {
  char real[PATH_MAX];
  std::string name = ::realpath(path.c_str(), real) ? real : path;
  std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
  return S_ISREG(st.st_mode) && st.st_size == 2886 && end == ".dat";
}

// A memory file in path's folder under path's name without regard to case, as the
// programs see names: CSV written beside it would hide it from them. "" when none is.
std::string MemoryTwin(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string found;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d)) {
    std::string twin = dir + "/" + e->d_name;
    struct stat st;
    if (::strcasecmp(e->d_name, base.c_str()) == 0 && base != e->d_name &&
        ::stat(twin.c_str(), &st) == 0 && IsMemoryFile(twin, st)) {
      found = twin;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Waits until fd is ready for events, or a signal asks the program to end (a Failure).
void WaitFor(int fd, short events, const std::string& path) {
  struct pollfd fds[2] = {{fd, events, 0}, {host::SignalWakeFd(), POLLIN, 0}};
  while (::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR &&
         !host::TerminationSignal()) {
  }
  if (int sig = host::TerminationSignal()) throw Failure{Shown(path), "", 128 + sig};
}

// A FIFO's writer end opens only once a reader is there: the open waits in a thread of
// its own, so that a signal still ends the program at once.
int OpenForWriting(const std::string& path) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) Fail(path, errno);
  auto result = std::make_shared<std::atomic<int>>(-1);
  auto error = std::make_shared<std::atomic<int>>(0);
  int notify = ready[1];
  std::thread([path, result, error, notify] {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    error->store(fd < 0 ? errno : 0);
    result->store(fd);
    char b = 1;
    (void)!::write(notify, &b, 1);
    ::close(notify);
  }).detach();
  // At a signal the Failure ends the program; the opener may stay blocked until then,
  // and its end of the pipe stays open for it.
  WaitFor(ready[0], POLLIN, path);
  ::close(ready[0]);
  if (result->load() < 0) Fail(path, error->load());
  return result->load();
}
}  // namespace

std::string ReadHostFile(const std::string& path) {
  if (path == "-" && host::StandardInputClosed()) Fail(path, EBADF);
  // O_NONBLOCK: a FIFO opens at once and is waited for below, where a signal ends it.
  int fd = path == "-" ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail(path, errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    if (fd != 0) ::close(fd);
    Fail(path, EISDIR);
  }
  std::string text;
  char buf[65536];
  for (;;) {
    // A terminal or pipe may hold back for ever: a signal ends the wait (reads restart).
    try {
      WaitFor(fd, POLLIN, path);
    } catch (...) {
      if (fd != 0) ::close(fd);
      throw;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      int error = errno;
      if (fd != 0) ::close(fd);
      Fail(path, error);
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
    if (text.size() > kMaxInput) {
      if (fd != 0) ::close(fd);
      throw Failure{Shown(path), "too large for a channel list (over 16 MB)"};
    }
  }
  if (fd != 0) ::close(fd);
  return text;
}

void WriteHostFile(const std::string& path, const std::string& text) {
  if (path == "-") {
    WriteOut(text);
    return;
  }
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && IsMemoryFile(path, st)) {
    throw Failure{Shown(path), "a memory file; CSV is not written over it (choose another name)"};
  }
  if (!exists) {
    std::string twin = MemoryTwin(path);
    if (!twin.empty()) {
      throw Failure{Shown(path), "the memory file " + Printable(twin) +
                                     " has this name without regard to case, and CSV beside it "
                                     "would hide it (choose another name)"};
    }
  }
  if (exists && !S_ISREG(st.st_mode)) {
    int fd = OpenForWriting(path);
    bool ok = WriteAll(fd, text);
    int error = errno;
    ::close(fd);
    if (!ok) Fail(path, error);
    return;
  }
  // What the user set on the old file stays, as a memory's save keeps it: a link still
  // leads to the file, a file without write permission is left alone, its mode is kept.
  std::string target = path;
  if (exists) {
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real)) Fail(path, errno);
    target = real;
    if ((st.st_mode & 0222) == 0) Fail(path, EACCES);
  }
  std::string temp = target + ".tmp" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Fail(path, errno);
  if (exists) ::fchmod(fd, st.st_mode & 0777);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Fail(path, error ? error : EIO);
  }
}

}  // namespace cli
