// Tones on the PC speaker from timer channel 2: the success chime and the error tone.
#include "console/tones.h"

#include "pc/ports.h"

namespace zq {

namespace {
constexpr uint32_t kTimerClock = 1193180;
constexpr uint16_t kTimerMode = 0x43, kTimerChannel2 = 0x42, kSystemControl = 0x61;
constexpr uint8_t kSpeakerBits = 0x03;  // timer 2 gate, speaker data enable

void SpeakerOff() { pc::outp(kSystemControl, uint8_t(pc::inp(kSystemControl) & ~kSpeakerBits)); }
}  // namespace

void PlayTone(uint16_t frequency, int32_t duration) {
  // No caller asks for less than 19 Hz; 0 must still not divide by zero.
  uint16_t divisor = frequency ? uint16_t(kTimerClock / frequency) : 0;
  pc::outp(kTimerMode, 0xB6);  // channel 2, low then high byte, square wave, binary
  pc::outp(kTimerChannel2, uint8_t(divisor));
  pc::outp(kTimerChannel2, uint8_t(divisor >> 8));
  pc::outp(kSystemControl, uint8_t(pc::inp(kSystemControl) | kSpeakerBits));
  try {
    WaitTicks(duration);
  } catch (...) {
    SpeakerOff();  // a termination request out of the wait must not leave it sounding
    throw;
  }
  SpeakerOff();
}

void SuccessChime() {
  PlayTone(880, 2);
  PlayTone(1109, 1);
  PlayTone(1319, 2);
}

void ErrorTone() { PlayTone(100, 4); }

}  // namespace zq
