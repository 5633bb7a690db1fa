#include "host/printer/printer_status.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace host {

namespace {

// One write with SIGPIPE held back on this thread; one raised by it is taken away again,
// so the program never dies of a spooler or a pager that went away. errno is the write's.
ssize_t WriteHoldingSigpipe(int fd, const uint8_t* data, size_t n) {
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigemptyset(&pending);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);

  ssize_t w;
  do {
    w = ::write(fd, data, n);
  } while (w < 0 && errno == EINTR);
  const int err = errno;

  if (w < 0 && err == EPIPE && !wasPending) {
    timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return w;
}

}  // namespace

Written WriteByte(int fd, uint8_t byte) {
  ssize_t w = WriteHoldingSigpipe(fd, &byte, 1);
  if (w == 1) return Written::kYes;
  if (w == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return Written::kFull;
  return Written::kFailed;
}

bool WriteAllBytes(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = WriteHoldingSigpipe(fd, data, n);
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    data += w;
    n -= size_t(w);
  }
  return true;
}

}  // namespace host
