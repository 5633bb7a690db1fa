/*
 * Wakes a sleeping poll through one eventfd made on first use; repeated wakes add to its counter,
 * and a single read clears them all.
 */
#include "host/signals/wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "host/signals/wakeup_fd.h"

namespace host {

int WakeFd() {
  static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

void WakeIdle() {
  int fd = WakeFd();
  if (fd < 0) return;
  uint64_t one = 1;
  (void)!::write(fd, &one, sizeof one);
}

void DrainWake() {
  int fd = WakeFd();
  uint64_t count;
  if (fd >= 0) (void)!::read(fd, &count, sizeof count);
}

}  // namespace host
