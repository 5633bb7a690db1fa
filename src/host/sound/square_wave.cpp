#include "host/sound/square_wave.h"

namespace host {

namespace {
constexpr uint32_t kHighestHz = 20000;
}  // namespace

bool SquareWave::Audible(uint16_t divisor) {
  return divisor != 0 && kTimerClockHz / divisor <= kHighestHz;
}

void SquareWave::SetDivisor(uint16_t divisor) {
  divisor_ = divisor;
  if (divisor != 0) phase_ %= uint64_t(divisor) * rate_;
}

void SquareWave::Fill(int16_t* out, size_t frames) {
  if (!Audible(divisor_)) {
    for (size_t i = 0; i < frames; ++i) out[i] = 0;
    return;
  }
  const uint64_t period = uint64_t(divisor_) * rate_;
  // The timer's output is high for the larger half of an odd count.
  const uint64_t high = uint64_t((divisor_ + 1u) / 2u) * rate_;
  for (size_t i = 0; i < frames; ++i) {
    out[i] = phase_ < high ? amplitude_ : int16_t(-amplitude_);
    phase_ += kTimerClockHz;
    if (phase_ >= period) phase_ -= period;
  }
}

}  // namespace host
