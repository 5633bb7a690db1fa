#include "pc/idle.h"

namespace pc {

namespace {
bool delivered = false;

void CheckTermination(Host& h) {
  if (delivered) return;
  if (int sig = h.TerminationRequested()) {
    // Delivered once: the exit sequence that follows may wait for ticks itself.
    delivered = true;
    throw TerminationRequest{sig};
  }
}
}  // namespace

void ResetIdle() { delivered = false; }

void FinishWithoutInterruption() { delivered = true; }

void Idle(Wait why) {
  Host& h = host();
  CheckTermination(h);
  h.Idle(why);
  CheckTermination(h);
}

void IdleUntil(Wait why, int64_t monotonicUs) {
  Host& h = host();
  CheckTermination(h);
  h.IdleUntil(why, monotonicUs);
  CheckTermination(h);
}

int64_t MonotonicMicros() { return host().Monotonic(); }

}  // namespace pc
