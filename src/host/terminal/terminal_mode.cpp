#include "host/terminal/terminal_mode.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace host {

namespace {
// Plain static storage: the signal handlers read it.
struct Held {
  std::atomic<bool> held{false};
  int fd = -1;
  struct termios saved;
  struct termios raw;
  char leave[256];
  std::atomic<size_t> leaveLen{0};
} g;
}  // namespace

void WriteAll(int fd, const char* data, size_t n) {
  int tries = 0;
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w > 0) {
      data += w;
      n -= size_t(w);
      tries = 0;
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN && ++tries < 100) {
      struct timespec pause = {0, 1000000};
      nanosleep(&pause, nullptr);
    } else {
      return;  // gone (hung up): nothing more can be shown
    }
  }
}

bool TakeTerminal(int fd, const std::string& enter) {
  struct termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  g.saved = t;
  // Raw input with signals kept, so Ctrl-C still reaches the whole job as a signal. The
  // quit key would dump core without giving the terminal back: it is no key here.
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  // NOFLSH: a Ctrl-C must not cut a frame in half (the exit sequence still draws).
  t.c_lflag |= ISIG | NOFLSH;
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  // Ctrl-Z comes as a byte: the terminal is given back before the job stops, where the
  // terminal's own suspend would stop a script around us while we still held it.
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  g.raw = t;
  g.fd = fd;
  if (tcsetattr(fd, TCSAFLUSH, &t) != 0) return false;
  g.held.store(true);
  WriteAll(fd, enter.data(), enter.size());
  return true;
}

void SetLeaveSequence(const std::string& leave) {
  size_t n = leave.size() < sizeof g.leave ? leave.size() : sizeof g.leave;
  g.leaveLen.store(0);
  std::memcpy(g.leave, leave.data(), n);
  g.leaveLen.store(n);
}

void GiveTerminalBack() {
  if (!g.held.exchange(false)) return;
  int saved = errno;
  WriteAll(g.fd, g.leave, g.leaveLen.load());
  tcsetattr(g.fd, TCSANOW, &g.saved);
  errno = saved;
}

void ReapplyRawMode() {
  if (g.held.load()) tcsetattr(g.fd, TCSANOW, &g.raw);
}

bool TerminalHeld() { return g.held.load(); }

}  // namespace host
