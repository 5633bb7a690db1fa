#include "host/signals/idle_wakes.h"

#include "host/signals/signals.h"
#include "host/signals/wakeup_fd.h"

namespace host {

void IdleWakes::Add(pollfd* fds, int& n) {
  wake = signal = -1;
  if (WakeFd() >= 0) {
    wake = n;
    fds[n++] = {WakeFd(), POLLIN, 0};
  }
  if (SignalWakeFd() >= 0) {
    signal = n;
    fds[n++] = {SignalWakeFd(), POLLIN, 0};
  }
}

void IdleWakes::Drain(const pollfd* fds) const {
  if (wake >= 0 && fds[wake].revents) DrainWake();
  if (signal >= 0 && fds[signal].revents) DrainSignalWake();
}

}  // namespace host
