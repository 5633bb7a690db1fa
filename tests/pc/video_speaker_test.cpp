/*
 * Checks screen and speaker emulation through the BIOS-style calls and ports a program would use.
 * Text is written with Write and read back with RowText, while the speaker is judged by its log of
 * changes. The video calls and CellAttr count rows and columns from 0, RowText from 1.
 */
#include <gtest/gtest.h>

#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "pc/video_bios.h"
#include "support/machine.h"

namespace {

using test::RowText;
using test::TestMachine;

void Write(int row, int column, const char* text, uint8_t attr = 7) {
  for (int i = 0; text[i]; ++i) {
    // Writing a character leaves the cursor where it is, so it is set again for each one.
    pc::VideoSetCursorPos(uint8_t(row), uint8_t(column + i));
    pc::VideoWriteCharAttr(uint8_t(text[i]), attr, 1);
  }
}

TEST(VideoBios, ScrollUpAndDownWithinRectangle) {
  TestMachine m;
  Write(0, 0, "AAAA");
  Write(1, 0, "BBBB");
  Write(2, 0, "CCCC");
  // The rectangle covers rows 0 to 2 and columns 1 to 2, so the outer letters stay.
  pc::VideoScrollUp(1, 0x1F, 0, 1, 2, 2);
  EXPECT_EQ(RowText(1, 1, 4), "ABBA");
  EXPECT_EQ(RowText(2, 1, 4), "BCCB");
  EXPECT_EQ(RowText(3, 1, 4), "C  C");
  EXPECT_EQ(pc::CellAttr(2, 1), 0x1F);
  pc::VideoScrollDown(1, 0x07, 0, 1, 2, 2);
  EXPECT_EQ(RowText(1, 1, 4), "A  A");
  EXPECT_EQ(RowText(2, 1, 4), "BBBB");
  // Line count 0 blanks the whole rectangle.
  pc::VideoScrollUp(0, 0x70, 0, 0, 24, 79);
  EXPECT_EQ(RowText(2, 1, 4), "    ");
  EXPECT_EQ(pc::CellAttr(24, 79), 0x70);
}

TEST(VideoBios, WriteCharDoesNotMoveCursorAndDropsPastTheRow) {
  TestMachine m;
  pc::VideoSetCursorPos(3, 78);
  // From column 78 only two of the five characters fit.
  pc::VideoWriteCharAttr('x', 0x4E, 5);
  uint8_t r, c;
  pc::VideoGetCursorPos(r, c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 78);
  EXPECT_EQ(RowText(4, 79, 80), "xx");
  EXPECT_EQ(RowText(5, 1, 3), "   ");
}

TEST(VideoBios, MonochromeAdapterUsesSegmentB000) {
  TestMachine mono(true);
  EXPECT_EQ(pc::VideoBase(), pc::VIDEO_MONO);
  TestMachine colour;
  EXPECT_EQ(pc::VideoBase(), pc::VIDEO_COLOUR);
}

TEST(Speaker, LogsOnAndOffWithDivisor) {
  TestMachine m;
  pc::outp(0x43, 0xB6);
  // 1355 is 0x054B, so 0x4B goes first and 0x05 second.
  pc::outp(0x42, 1355 & 0xFF);
  pc::outp(0x42, 1355 >> 8);
  uint8_t v = pc::inp(0x61);
  // The two low bits turn the sound on; the others must be written back unchanged.
  pc::outp(0x61, v | 3);
  pc::outp(0x61, v & ~3);
  const auto& log = pc::speaker().log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].on);
  EXPECT_EQ(log[0].divisor, 1355);
  EXPECT_FALSE(log[1].on);
  EXPECT_EQ(pc::speaker().port61() & 0xFC, v & 0xFC);
}

}  // namespace
