// The BIOS clock-tick count and the busy wait on it.
#include "console/tones.h"
#include "pc/clock.h"
#include "pc/idle.h"

namespace zq {

namespace {
// Days of ticks added so far. The BIOS reports midnight on one reading only; keeping
// the day from then on stops the count from falling back on the readings after it.
uint32_t dayOffset = 0;
}  // namespace

uint32_t TickCount() {
  uint16_t high, low;
  uint8_t midnight;
  pc::BiosReadTicks(high, low, midnight);
  if (midnight) dayOffset += pc::kTicksPerDay;
  return (uint32_t(high) << 16) + low + dayOffset;
}

void WaitTicks(int32_t ticks) {
  uint32_t last = TickCount();
  int32_t target = int32_t(last + uint32_t(ticks));
  for (;;) {
    uint32_t now = TickCount();
    // A clock set back (a change of local time) must not stretch the wait by the jump.
    if (int32_t(now - last) < 0) target = int32_t(uint32_t(target) - (last - now));
    last = now;
    if (int32_t(now) >= target) return;
    pc::Idle(pc::Wait::Tick);
  }
}

void ResetTones() { dayOffset = 0; }

}  // namespace zq
