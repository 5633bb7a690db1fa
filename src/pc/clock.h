// The PC clock: the BIOS tick count with its midnight flag (int 1Ah function 0), and
// the DOS time of day and date, all derived from the host's local time.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t kTicksPerDay = 0x1800B0;  // 1573040

// BIOS int 1Ah function 0: ticks since midnight and the midnight flag, which is
// non-zero once midnight has passed since the previous reading and is cleared by it.
void BiosReadTicks(uint16_t& high, uint16_t& low, uint8_t& midnight);

// Ticks since midnight of the current moment, without touching the midnight flag.
uint32_t TickCountRaw();

// DOS function 2Ch: time of day with hundredths.
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths);
// DOS function 2Ah: date.
void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday);

void ResetClock();

}  // namespace pc
