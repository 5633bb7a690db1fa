// The speaker's tones and the clock-tick wait that times them.
#pragma once
#include <cstdint>

namespace zq {

uint32_t TickCount();
void WaitTicks(int32_t ticks);
void PlayTone(uint16_t frequency, int32_t duration);
void SuccessChime();
void ErrorTone();

void ResetTones();

}  // namespace zq
