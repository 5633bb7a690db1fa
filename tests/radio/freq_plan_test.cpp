/*
 * Checks the conversions between typed frequencies, plain integers and the radio's three-byte
 * code, and the packing of 16-character labels into 14 bytes. Text becomes an integer in units of
 * 100 Hz, so 146.52 MHz is 1465200, rounded to the step of its band; EncodeFreq and DecodeFreq
 * carry that integer to and from the code. Tables pin known results, and loops check that packing
 * or encoding can be undone. The tests share no state between them.
 */
#include "radio/freq_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ParseCase {
  const char* text;
  int accepted;
  int32_t freq;  // when accepted
};

// The band is chosen from the value before rounding. 956.0070 lies below the edge and is accepted
// although it steps up to 9560125, while 956.0125 typed outright is refused; 28.9999 is refused
// although 290000 is the nearest multiple of 50.
TEST(ParseFreqText, TableOfTexts) {
  const ParseCase cases[] = {
      {"146.52", 1, 1465200},
      {"146.5200", 1, 1465200},
      {"121.5", 1, 1215000},
      {"462.5625", 1, 4625625},
      {"851.0125", 1, 8510125},
      {"146.5224", 1, 1465200},
      {"146.5225", 1, 1465250},  // halfway steps up
      {"146.5237", 1, 1465250},
      {"35.12345", 1, 351250},  // fifth digit dropped, then stepped
      {"146.5 ", 1, 1465000},   // a blank among the digits reads as a zero
      {"  146.52", 1, 1465200},
      {"29.0000", 1, 290000},
      {"28.9999", 0, 0},
      {"54.0000", 1, 540000},
      {"54.0050", 0, 0},
      {"54.0025", 1, 540050},
      {"174.0049", 1, 1740050},
      {"174.0050", 0, 0},
      {"956.0070", 1, 9560125},
      {"956.0125", 0, 0},
      {"135.9999", 1, 1360000},
      {"146 52", 1, 1460000},  // the integer part ends at the blank
      {"146", 0, 0},           // 1460000 MHz once the zeros are appended
      {".5", 0, 0},
      {"-146.52", 0, 0},
      {"1700.0000", 0, 0},
      {"214748.9999", 0, 0},
      {"214749.0", 0, 0},
      {"99999999999.5", 0, 0},  // integer part beyond 32 bits
      {"-99999999999.5", 0, 0},
      {"", 0, 0},
      {"        ", 0, 0},
      {"abc", 0, 0},
      {"806.0000", 1, 8060000},
      {"805.9999", 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t freq = -7;
    EXPECT_EQ(zq::ParseFreqText(c.text, &freq), c.accepted);
    EXPECT_EQ(freq, c.accepted ? c.freq : -7);  // a rejection leaves freq alone
  }
}

TEST(ParseFreqText, OverlongTextIsReadWithinItsBuffer) {
  std::string text(500, '1');
  int32_t freq = -7;
  EXPECT_EQ(zq::ParseFreqText(text.c_str(), &freq), 0);
  EXPECT_EQ(freq, -7);
  // Blanks read as zeros and fraction digits after the fourth are dropped, so 400 trailing blanks
  // leave 146.52 unchanged.
  std::string padded = "146.52" + std::string(400, ' ');
  EXPECT_EQ(zq::ParseFreqText(padded.c_str(), &freq), 1);
  EXPECT_EQ(freq, 1465200);
}

// With step 125 halfway is 62.5, so a remainder of 62 (4625687) goes down and 63 (4625688) goes
// up; with step 50 a remainder of exactly 25 goes up.
TEST(RoundToStep, NearestMultipleHalfwayUp) {
  EXPECT_EQ(zq::RoundToStep(1465224, 50), 1465200);
  EXPECT_EQ(zq::RoundToStep(1465225, 50), 1465250);
  EXPECT_EQ(zq::RoundToStep(4625687, 125), 4625625);
  EXPECT_EQ(zq::RoundToStep(4625688, 125), 4625750);
  EXPECT_EQ(zq::RoundToStep(0, 125), 0);
  // Large values do not overflow on the way.
  EXPECT_EQ(zq::RoundToStep(2147483600, 50), 2147483600);
}

struct CodeCase {
  int32_t freq;
  uint8_t code[3];
};

TEST(RadioCode, WorkedExamplesEncodeAndDecode) {
  const CodeCase cases[] = {
      {1465200, {0x04, 0x69, 0xFE}}, {1215000, {0x03, 0x67, 0x66}}, {4625625, {0x08, 0x8D, 0x29}},
      {8510125, {0x1C, 0x83, 0x47}}, {8510000, {0x0C, 0x83, 0x46}}, {1360000, {0x04, 0x61, 0xC6}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.freq);
    uint8_t code[3] = {};
    zq::EncodeFreq(c.freq, code);
    EXPECT_EQ(code[0], c.code[0]);
    EXPECT_EQ(code[1], c.code[1]);
    EXPECT_EQ(code[2], c.code[2]);
    int32_t back = 0;
    zq::DecodeFreq(c.code, &back);
    EXPECT_EQ(back, c.freq);
  }
}

TEST(RadioCode, DecodeLargestAndAnyBytes) {
  const uint8_t top[3] = {0x0C, 0xFF, 0xFF};
  int32_t f = 0;
  zq::DecodeFreq(top, &f);
  EXPECT_EQ(f, 16492250);
  // Any three bytes decode without fault; the half-step bit counts only in group 3.
  const uint8_t half1[3] = {0x14, 0x00, 0x10};
  zq::DecodeFreq(half1, &f);
  EXPECT_EQ(f, 16 * 50 + 108500);
}

TEST(RadioCode, EncodeOutsideThePlanIsDefined) {
  uint8_t code[3] = {};
  zq::EncodeFreq(INT32_MAX, code);
  EXPECT_EQ(code[0] & 0x0C, 0x0C);
  zq::EncodeFreq(INT32_MIN, code);
  EXPECT_EQ(code[0], 0x01);
}

TEST(RadioCode, EveryAcceptedFrequencyRoundTrips) {
  // Every step of every valid row, from its lower edge to its limit.
  int64_t lower = 0;
  int checked = 0;
  for (int row = 0; row < zq::BAND_ROWS; ++row) {
    const zq::BandRow& r = zq::BandTable[row];
    if (r.valid) {
      // Starts at the previous row's limit rounded up to a multiple of this row's step. The limit
      // itself is included because rounding can land on it, as 174.0049 gives 1740050. The 64-bit
      // counter cannot overflow when it steps past a large limit.
      for (int64_t f = (lower + r.step - 1) / r.step * r.step; f <= r.limit; f += r.step) {
        uint8_t code[3];
        zq::EncodeFreq(int32_t(f), code);
        int32_t back = 0;
        zq::DecodeFreq(code, &back);
        ASSERT_EQ(back, f) << "row " << row;
        ++checked;
      }
    }
    // Done for invalid rows as well, so the next valid row starts at its own lower edge.
    lower = r.limit;
  }
  // Without a valid row the loop would pass having tested nothing.
  EXPECT_GT(checked, 0);
}

TEST(PackedLabel, WorkedExamples) {
  uint8_t packed[14];
  zq::PackLabel("ABCDEFGHIJKLMNOP", packed);
  // Each half of the label fills seven bytes: seven characters shifted left by one, with the
  // eighth spread over the low bits, highest bit first. 'A' (0x41) gives 0x82, and the top bit of
  // 'H' (1001000) makes it 0x83; 'B' gets a 0 and stays 0x84.
  const uint8_t abc[14] = {0x83, 0x84, 0x86, 0x89, 0x8A, 0x8C, 0x8E,
                           0x93, 0x94, 0x97, 0x98, 0x9A, 0x9C, 0x9E};
  EXPECT_EQ(std::memcmp(packed, abc, 14), 0);
  zq::PackLabel("                ", packed);
  const uint8_t blanks[14] = {0x40, 0x41, 0x40, 0x40, 0x40, 0x40, 0x40,
                              0x40, 0x41, 0x40, 0x40, 0x40, 0x40, 0x40};
  EXPECT_EQ(std::memcmp(packed, blanks, 14), 0);
}

TEST(PackedLabel, RoundTripsSevenBitLabelsAndDropsBitSeven) {
  char label[16], back[16];
  for (int seed = 0; seed < 128; ++seed) {
    // 31 is odd, so over the 128 seeds each position takes every value from 0 to 127 once.
    for (int i = 0; i < 16; ++i) label[i] = char((seed * 31 + i * 17) & 0x7F);
    uint8_t packed[14];
    zq::PackLabel(label, packed);
    zq::UnpackLabel(packed, back);
    ASSERT_EQ(std::memcmp(label, back, 16), 0) << seed;
  }
  for (int i = 0; i < 16; ++i) label[i] = char(0xC1);
  uint8_t packed[14];
  zq::PackLabel(label, packed);
  zq::UnpackLabel(packed, back);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], 0x41);
  // Any 14 bytes unpack to characters 0..127.
  for (uint8_t& b : packed) b = 0xFF;
  zq::UnpackLabel(packed, back);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], 0x7F);
}

}  // namespace
