// Waiting up to 250 ms for one byte from the radio.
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

void LetLineFallSilent(int32_t baud) {
  // Three byte-times of ten bits, and the clock's own step.
  int quiet = 20 + 30000 / (baud > 0 ? baud : 1);
  int last = MillisecondPart();
  int quietFor = 0, total = 0;
  while (quietFor <= quiet && total < 1000) {
    if (ReadByte(CurrentPort) >= 0) {
      quietFor = 0;
      continue;
    }
    pc::Idle(pc::Wait::Serial);
    int now = MillisecondPart();
    int step = now >= last ? now - last : now + 1000 - last;
    last = now;
    quietFor += step;
    total += step;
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
    if (now - start > 250) return 0;
    pc::Idle(pc::Wait::Serial);
  }
}

}  // namespace zq
