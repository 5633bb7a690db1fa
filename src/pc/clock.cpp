#include "pc/clock.h"

#include <ctime>

#include "pc/host.h"

namespace pc {

namespace {
struct ClockState {
  bool seen = false;
  int lastYear = 0, lastMonth = 0, lastDay = 0;
  uint32_t lastTicks = 0;
} g;

// Multiplies before dividing, in 64 bits, so precision is lost only once, by rounding down: noon
// gives 786520.
uint32_t TicksOf(const LocalTime& t) {
  uint64_t us = ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000000ull + t.micro;
  uint64_t ticks = us * kTicksPerDay / 86400000000ull;
  if (ticks >= kTicksPerDay) ticks = kTicksPerDay - 1;
  return uint32_t(ticks);
}
}  // namespace

void ResetClock() { g = ClockState{}; }

LocalTime LocalTimeOf(const std::tm& tm, int micro) {
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second, 60 in tm_sec, is folded into 59.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  t.micro = micro;
  t.weekday = tm.tm_wday;
  return t;
}

LocalTime LocalNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &tm);
  return LocalTimeOf(tm, int(ts.tv_nsec / 1000));
}

int64_t Host::Monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

uint32_t TickCountRaw() { return TicksOf(host().Now()); }

void BiosReadTicks(uint16_t& high, uint16_t& low, uint8_t& midnight) {
  LocalTime t = host().Now();
  uint32_t ticks = TicksOf(t);
  midnight = 0;
  // Dates are compared, not ticks, so a gap of several days still gives a single 1. The first
  // reading after a reset gives 0.
  if (g.seen && (t.year != g.lastYear || t.month != g.lastMonth || t.day != g.lastDay)) {
    midnight = 1;
  }
  g.seen = true;
  g.lastYear = t.year;
  g.lastMonth = t.month;
  g.lastDay = t.day;
  g.lastTicks = ticks;
  high = uint16_t(ticks >> 16);
  low = uint16_t(ticks);
}

void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) {
  LocalTime t = host().Now();
  hour = uint8_t(t.hour);
  minute = uint8_t(t.minute);
  second = uint8_t(t.second);
  hundredths = uint8_t(t.micro / 10000);
}

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day, uint8_t& weekday) {
  LocalTime t = host().Now();
  year = uint16_t(t.year);
  month = uint8_t(t.month);
  day = uint8_t(t.day);
  weekday = uint8_t(t.weekday);
}

}  // namespace pc
