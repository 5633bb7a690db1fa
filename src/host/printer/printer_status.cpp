#include "host/printer/printer_status.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace host {

Written WriteByte(int fd, uint8_t byte) {
  // SIGPIPE is held back on this thread while writing; one raised here is taken away
  // again, so the program never dies of a spooler that went away.
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigemptyset(&pending);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);

  Written result = Written::kYes;
  ssize_t w;
  do {
    w = ::write(fd, &byte, 1);
  } while (w < 0 && errno == EINTR);
  bool brokenPipe = false;
  if (w < 0) {
    brokenPipe = errno == EPIPE;
    result = errno == EAGAIN || errno == EWOULDBLOCK ? Written::kFull : Written::kFailed;
  } else if (w == 0) {
    result = Written::kFull;
  }

  if (brokenPipe && !wasPending) {
    timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace host
