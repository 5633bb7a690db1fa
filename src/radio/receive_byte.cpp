// Waiting up to 250 ms for one byte from the radio.
#include <algorithm>

#include "pc/clock.h"
#include "pc/idle.h"
#include "radio/link.h"
#include "radio/link_internal.h"
#include "radio/serial_port.h"

namespace zq {

namespace {
// The millisecond part of the time of day, in the clock's 10 ms steps.
int MillisecondPart() {
  uint8_t hour, minute, second, hundredths;
  pc::DosGetTime(hour, minute, second, hundredths);
  return hundredths * 10;
}
}  // namespace

int64_t QuietMicros(int32_t baud) { return 20'000 + 30'000'000 / (baud > 0 ? baud : 1); }

void LetLineFallSilent(int32_t baud) {
  // Timed on the host's monotonic clock, so the probe follows as soon as the line has
  // been silent long enough (the DOS clock's 10 ms steps would add up to a step more).
  int64_t quietUs = QuietMicros(baud);
  int64_t now = pc::MonotonicMicros();
  int64_t giveUp = now + 1'000'000, silentFrom = now;
  while (now - silentFrom < quietUs && now < giveUp) {
    if (ReadByte(CurrentPort) >= 0) {
      silentFrom = pc::MonotonicMicros();
      continue;
    }
    pc::IdleUntil(pc::Wait::Serial, std::min(silentFrom + quietUs, giveUp));
    now = pc::MonotonicMicros();
  }
}

void DropLineFor(int64_t us) {
  int64_t end = pc::MonotonicMicros() + us;
  while (pc::MonotonicMicros() < end) {
    if (ReadByte(CurrentPort) < 0) pc::IdleUntil(pc::Wait::Serial, end);
  }
}

int ReceiveByte(uint8_t* byte) {
  int start = MillisecondPart();
  for (;;) {
    int got = ReadByte(CurrentPort);
    if (got >= 0) {
      *byte = uint8_t(got);
      return 1;
    }
    int now = MillisecondPart();
    if (now < start) now += 1000;
    if (now - start > 250) {
      LinkClean = 0;  // the rest may come late, after the link is over
      return 0;
    }
    pc::Idle(pc::Wait::Serial);
  }
}

}  // namespace zq
