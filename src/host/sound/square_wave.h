// The speaker's square wave as samples: the PC timer's output in its square-wave mode,
// resampled exactly (no drift) to a sound card's rate.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

constexpr uint32_t kTimerClockHz = 1193180;

class SquareWave {
 public:
  SquareWave(uint32_t rate, int16_t amplitude) : rate_(rate), amplitude_(amplitude) {}

  // False for a count that makes no tone a sound card can play: 0 (the speaker is
  // silent on this host, as on the console) and those above the hearing range, which
  // would only alias to a false lower tone.
  static bool Audible(uint16_t divisor);

  // A new count takes effect at once; the wave goes on from where it was.
  void SetDivisor(uint16_t divisor);
  // Starts the next tone at the start of a cycle.
  void Restart() { phase_ = 0; }
  // The next frames of the wave; silence while the count is inaudible.
  void Fill(int16_t* out, size_t frames);

 private:
  uint32_t rate_;
  int16_t amplitude_;
  uint16_t divisor_ = 0;
  // Time within one timer cycle, in units of 1/(clock * rate) s: a sample is `clock`
  // units, a timer count is `rate` units, so nothing is rounded.
  uint64_t phase_ = 0;
};

}  // namespace host
