// The virtual radio's noisy line: bits flipped at the asked rate, the same ones for the
// same seed, one bit per flipped byte, both ways.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "virtualradio/radio.h"

namespace {

// The echoes of `count` probe zeros sent to a radio with this noise.
std::vector<uint8_t> Echoes(double rate, uint64_t seed, int count) {
  virtualradio::Radio radio;
  radio.faults.noise = rate;
  radio.faults.noiseSeed = seed;
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) {
    radio.Receive(0x00, 0);
    uint8_t b;
    while (radio.Pop(1 << 30, b)) out.push_back(b);
  }
  return out;
}

TEST(NoisyLine, FlipsOneBitAtTheRateAndTheSeedRepeatsThem) {
  struct Case {
    double rate;
    int lowFlips, highFlips;  // of 20000 echoes (a flip on the way in or out, or both)
  } cases[] = {
      {0, 0, 0},
      {0.001, 20, 70},   // about 40
      {0.01, 320, 480},  // about 400
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::vector<uint8_t> echoes = Echoes(c.rate, 7, 20000);
    ASSERT_EQ(echoes.size(), 20000u);
    int flipped = 0;
    for (uint8_t e : echoes) {
      // A byte flipped in and flipped back out again is rare enough to be counted once.
      EXPECT_LE(std::popcount(unsigned(e)), 2);
      flipped += e != 0;
    }
    EXPECT_GE(flipped, c.lowFlips);
    EXPECT_LE(flipped, c.highFlips);
    EXPECT_EQ(echoes, Echoes(c.rate, 7, 20000)) << "the same seed gives the same flips";
  }
  EXPECT_NE(Echoes(0.01, 7, 20000), Echoes(0.01, 8, 20000));
}

TEST(NoisyLine, AnAnswerIsFlippedAsItLeavesTheRadio) {
  // Every byte flipped: the radio hears the request wrong and says nothing, but every
  // echo it sends is one bit off what it heard, so also off what was sent.
  virtualradio::Radio radio;
  radio.faults.noise = 1;
  for (uint8_t b : {0xDD, 0x11, 0xEE}) radio.Receive(b, 0);
  uint8_t e;
  int echoes = 0;
  for (uint8_t sent : {0xDD, 0x11, 0xEE}) {
    ASSERT_TRUE(radio.Pop(1 << 30, e));
    int bits = std::popcount(unsigned(e ^ sent));
    EXPECT_TRUE(bits == 0 || bits == 2) << "in and out, one bit each way";
    ++echoes;
  }
  EXPECT_EQ(echoes, 3);
}

}  // namespace
