#include "cli/host_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "cli/subcommand.h"
#include "host/printer/printer_status.h"
#include "host/signals/signals.h"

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
}  // namespace

std::string ReadHostFile(const std::string& path) {
  int fd = path == "-" ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {host::SignalWakeFd(), POLLIN, 0}};
    ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    if (int sig = host::TerminationSignal()) {
      if (fd != 0) ::close(fd);
      throw Failure{Shown(path), "", 128 + sig};
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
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
  if (exists && !S_ISREG(st.st_mode)) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) Fail(path, errno);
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
