// The idle service: every busy wait of the program calls it, as a DOS program releases
// its time slice to a multitasker. The host sleeps here until the next event.
#pragma once
#include <cstdint>

#include "pc/host.h"

namespace pc {

// Thrown out of Idle when the host was asked to end the program (a signal); the
// program's runner catches it and runs the program's own exit sequence.
struct TerminationRequest {
  int signal;
};

void Idle(Wait why);
// Idles until something happens or the host's monotonic clock reaches monotonicUs.
void IdleUntil(Wait why, int64_t monotonicUs);
// The host's monotonic clock, in microseconds.
int64_t MonotonicMicros();

// The program has begun its own exit sequence: a termination request no longer
// interrupts it (that would cut the sequence short), the runner only reports it.
void FinishWithoutInterruption();

}  // namespace pc
