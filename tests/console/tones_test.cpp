/*
 * Plays tones and tick waits on the test host's virtual clock and checks their pitch, length and
 * end state. The speaker log gives a tone's divisor and ticks, while most waits are measured by
 * how far host.micros moved. The later tests take the time of day across midnight or back an hour,
 * to show that a wait still ends on time.
 */
#include "console/tones.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/clock.h"
#include "pc/idle.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "support/machine.h"

namespace {

using test::TestMachine;

constexpr int64_t kTickMicros = 86400000000LL / pc::kTicksPerDay;  // about 54925

struct Sounded {
  uint16_t divisor;
  uint32_t ticks;
};

// The tones of the speaker log, each with its length in ticks.
std::vector<Sounded> Tones() {
  std::vector<Sounded> out;
  const auto& log = pc::speaker().log();
  // A tone is an on entry followed directly by an off entry. Comparing i + 1 with the size keeps
  // an empty log from wrapping below zero.
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i].on && !log[i + 1].on) out.push_back({log[i].divisor, log[i + 1].tick - log[i].tick});
  }
  return out;
}

TEST(Tones, ErrorToneDivisorAndLength) {
  TestMachine m;
  zq::ErrorTone();
  auto tones = Tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].divisor, 11931);
  EXPECT_GE(tones[0].ticks, 3u);
  EXPECT_LE(tones[0].ticks, 4u);
  EXPECT_FALSE(pc::speaker().sounding());
  EXPECT_EQ(pc::speaker().mode(), 0xB6);
}

TEST(Tones, SuccessChimeRisesInThreeNotes) {
  TestMachine m;
  zq::SuccessChime();
  auto tones = Tones();
  ASSERT_EQ(tones.size(), 3u);
  // A smaller divisor is a higher pitch, so falling numbers are rising notes.
  EXPECT_EQ(tones[0].divisor, 1355);
  EXPECT_EQ(tones[1].divisor, 1075);
  EXPECT_EQ(tones[2].divisor, 904);
  EXPECT_EQ(m.host.tones.back(), std::make_pair(false, uint16_t(904)));
}

TEST(Tones, OtherBitsOfPort61AreKept) {
  TestMachine m;
  for (uint8_t bits : {uint8_t(0x30), uint8_t(0xCC), uint8_t(0x00), uint8_t(0xFC)}) {
    // Bits 0 and 1 of port 61h drive the speaker and end cleared; the other six must come back as
    // they were.
    pc::outp(0x61, bits);
    zq::PlayTone(440, 1);
    EXPECT_EQ(pc::inp(0x61), bits & 0xFC) << int(bits);
  }
}

TEST(Tones, TerminationDuringToneSwitchesSpeakerOff) {
  TestMachine m;
  m.host.terminate = 15;
  EXPECT_THROW(zq::ErrorTone(), pc::TerminationRequest);
  EXPECT_FALSE(pc::speaker().sounding());
}

TEST(TickWait, ZeroReadsOnceMoreAndLengthsAreKept) {
  TestMachine m;
  int64_t before = m.host.micros;
  zq::WaitTicks(0);
  EXPECT_EQ(m.host.micros, before);
  zq::WaitTicks(18);
  int64_t waited = m.host.micros - before;
  // A wait can begin partway through a tick, so its first tick may be short and 18 ticks can take
  // little more than 17.
  EXPECT_GE(waited, 17 * kTickMicros);
  EXPECT_LE(waited, 18 * kTickMicros + 5000);
}

// Starts the virtual clock a few ticks before the given moment of the day.
void StartNear(TestMachine& m, int hour, int minute, int second, int micro) {
  m.host.start.hour = hour;
  m.host.start.minute = minute;
  m.host.start.second = second;
  m.host.start.micro = micro;
  m.host.micros = 0;
  pc::ResetClock();
  zq::ResetTones();
}

TEST(TickWait, AcrossTheLowWordOverflowAndMidnightKeepsItsLength) {
  // 65536 ticks fall at 0:59:59.9; midnight ends the day.
  struct Case {
    int hour, minute, second, micro;
  } cases[] = {{0, 59, 59, 700000}, {23, 59, 59, 800000}};
  for (const Case& c : cases) {
    TestMachine m;
    StartNear(m, c.hour, c.minute, c.second, c.micro);
    // In the second case ten ticks of about 55 ms run 0.55 s from 23:59:59.8 and pass midnight,
    // where the BIOS count starts again at 0; TickCount must keep rising all the same.
    uint32_t start = zq::TickCount();
    zq::WaitTicks(10);
    int64_t waited = m.host.micros;
    EXPECT_GE(waited, 9 * kTickMicros) << c.hour;
    EXPECT_LE(waited, 10 * kTickMicros + 5000) << c.hour;
    // The count went on from where it was, past the boundary, and keeps rising.
    uint32_t after = zq::TickCount();
    EXPECT_GE(after, start + 10) << c.hour;
    zq::WaitTicks(3);
    EXPECT_GE(zq::TickCount(), after + 3);
  }
}

TEST(TickWait, WaitStartedOnTheMidnightReadingStillEnds) {
  TestMachine m;
  StartNear(m, 23, 59, 59, 990000);
  zq::TickCount();  // the reading before midnight
  m.host.Advance(20000);
  zq::WaitTicks(5);  // its first reading carries the midnight flag
  EXPECT_LE(m.host.micros, 20000 + 6 * kTickMicros);
}

TEST(TickWait, ClockSetBackDoesNotStretchTheWait) {
  TestMachine m;
  // Idle steps are counted because host.micros itself is set back and can't measure this wait.
  int steps = 0;
  m.host.serial[0].onIdle = [&](int64_t) {
    if (++steps == 20) m.host.Advance(-3600LL * 1000000);  // local time falls back an hour
  };
  zq::WaitTicks(10);
  EXPECT_LT(steps, 200);
}

}  // namespace
