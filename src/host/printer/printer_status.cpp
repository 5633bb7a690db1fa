#include "host/printer/printer_status.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace host {

bool WriteAllBytes(int fd, const uint8_t* data, size_t n) {
  // SIGPIPE is held back on this thread while writing; one raised here is taken away
  // again, so the program never dies of a spooler that went away.
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigemptyset(&pending);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);

  bool ok = true, brokenPipe = false;
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      brokenPipe = errno == EPIPE;
      ok = false;
      break;
    }
    data += w;
    n -= size_t(w);
  }

  if (brokenPipe && !wasPending) {
    timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace host
