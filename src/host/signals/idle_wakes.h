// The two descriptors that end an idle sleep early, WakeIdle's and a signal's, as the
// hosts' poll sets hold them.
#pragma once
#include <poll.h>

namespace host {

struct IdleWakes {
  int wake = -1, signal = -1;  // their places in the poll set; -1 when there is none

  // Puts them at fds[n], fds[n + 1], moving n past them.
  void Add(pollfd* fds, int& n);
  // After the poll: empties those that woke it, and only those (a byte's wait costs no
  // more calls than it must).
  void Drain(const pollfd* fds) const;
};

}  // namespace host
