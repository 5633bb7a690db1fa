/*
 * Fills closed descriptors among 0 to 2 with /dev/null, in ascending order so that each open lands
 * on the gap being filled, and remembers whether input was missing.
 */
#include "host/signals/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {
bool inputClosed = false;
}  // namespace

void HoldStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 0) inputClosed = true;
    // The lowest free number is fd itself.
    int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (held != fd && held >= 0) ::close(held);
  }
}

bool StandardInputClosed() { return inputClosed; }

}  // namespace host
