/*
 * Turns writes to the timer and control ports into tone events, logged with their tick and passed
 * to a bound host.
 */
#include "pc/speaker.h"

#include "pc/clock.h"
#include "pc/host.h"

namespace pc {

Speaker& speaker() {
  static Speaker s;
  return s;
}

CgaStatus& cgaStatus() {
  static CgaStatus c;
  return c;
}

void Speaker::Reset() {
  port61_ = 0x30;
  divisor_ = 0;
  mode_ = 0;
  lowNext_ = true;
  latch_ = 0;
  wasSounding_ = false;
  log_.clear();
}

uint8_t Speaker::In(uint16_t port) {
  if (port == 0x61) return port61_;
  return 0xFF;
}

void Speaker::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      // The top two bits pick the channel: 0xB6 >> 6 is 2.
      if ((value >> 6) == 2) {  // channel 2
        mode_ = value;
        lowNext_ = true;
      }
      break;
    case 0x42:
      if (lowNext_) {
        latch_ = value;
        lowNext_ = false;
      } else {
        // Low byte first: 0xA9 then 0x04 gives 0x04A9, or 1193, about 1000 Hz.
        divisor_ = uint16_t(latch_ | (value << 8));
        lowNext_ = true;
        if (wasSounding_) Changed();
      }
      break;
    case 0x61:
      port61_ = value;
      Changed();
      break;
    default:
      break;
  }
}

void Speaker::Changed() {
  bool now = sounding();
  // Only silence after silence is skipped, so a new divisor during a tone is reported.
  if (now == wasSounding_ && !now) return;
  wasSounding_ = now;
  log_.push_back({now, divisor_, TickCountRaw()});
  if (HostBound()) host().Speaker(now, divisor_);
}

}  // namespace pc
