/*
 * Checks how colours, cursor state and formatted text reach the simulated screen, by reading back
 * cells, the BIOS data area and the host's captured output. Each test builds a TestMachine first
 * and relies on it for load-time state, such as a visible cursor. The functions share the current
 * attribute, the monochrome switch and a remembered row, so order matters: MonoMode is set before
 * SetColours, which does the mapping, and ScreenPrintf writes where and in what attribute earlier
 * calls left off.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/video_bios.h"
#include "support/machine.h"

namespace {

using test::AttrAt;
using test::CharAt;
using test::CursorAt;
using test::RowText;
using test::TestMachine;

// The expected monochrome attribute for a pair, from the mapping table by rows of
// backgrounds and columns of foregrounds (0..8, 9..14, 15).
uint8_t MonoTable(int fg, int bg) {
  // Foreground picks the column and the low three background bits pick the row. For 15 on 9, the
  // column is 2 and 9 & 7 is 1, so the normal row gives 0x0F; background bit 3 adds 0x80, making
  // 0x8F.
  int col = fg <= 8 ? 0 : fg <= 14 ? 1 : 2;
  static const uint8_t normal[3] = {0x07, 0x0F, 0x0F}, reverse[3] = {0x70, 0x7F, 0x7F},
                       magenta[3] = {0x0F, 0x0F, 0x07};
  const uint8_t* row;
  switch (bg & 7) {
    case 0:
    case 1:
      row = normal;
      break;
    case 5:
      row = magenta;
      break;
    default:
      row = reverse;
      break;
  }
  return uint8_t(row[col] | (bg & 8 ? 0x80 : 0));
}

TEST(SetColours, MonochromeMappingMatchesTableForEveryPair) {
  TestMachine m;
  zq::MonoMode = 1;
  for (int bg = 0; bg < 16; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      zq::SetColours(fg, bg);
      EXPECT_EQ(zq::CurrentAttr, MonoTable(fg, bg)) << "fg " << fg << " bg " << bg;
      // A mapped attribute maps to itself (RestoreCursor depends on it).
      uint8_t once = zq::CurrentAttr;
      // For example 0x8F goes back in as 15 on 8, which again gives 0x0F with 0x80 added.
      zq::SetColours(once & 15, once >> 4);
      EXPECT_EQ(zq::CurrentAttr, once);
    }
  }
}

TEST(SetColours, NamedCases) {
  TestMachine m;
  struct Case {
    int mono, fg, bg;
    uint8_t attr;
  } cases[] = {
      {1, 15, 5, 0x07}, {1, 14, 5, 0x0F}, {1, 0, 0, 0x07},  {1, 8, 0, 0x07},
      {1, 4, 7, 0x70},  {1, 15, 7, 0x7F}, {1, 15, 0, 0x0F}, {1, 15, 9, 0x8F},
      {0, 14, 1, 0x1E}, {0, 15, 3, 0x3F}, {0, 15, 9, 0x9F},
  };
  for (const Case& c : cases) {
    zq::MonoMode = uint16_t(c.mono);
    zq::SetColours(c.fg, c.bg);
    EXPECT_EQ(zq::CurrentAttr, c.attr) << c.mono << " " << c.fg << "," << c.bg;
  }
}

TEST(Cursor, RowZeroMeansRememberedRow) {
  TestMachine m;
  zq::MoveCursor(12, 5);
  zq::MoveCursor(0, 40);
  int r, c;
  CursorAt(r, c);
  EXPECT_EQ(r, 12);
  EXPECT_EQ(c, 40);
}

TEST(Cursor, HideTwiceThenShowRestoresOriginalShape) {
  TestMachine m;
  // The cursor type word at 0040:0060 holds the start line in its high byte, as the
  // type given to int 10h function 1 does.
  pc::VideoSetCursorType(0x0102);
  EXPECT_EQ(zq::PeekWord(0x40, 0x60), 0x0102);
  pc::VideoSetCursorType(0x0607);
  zq::ShowCursor();  // without a hide: nothing changes
  EXPECT_EQ(zq::PeekWord(0x40, 0x60), 0x0607);
  zq::HideCursor();
  EXPECT_EQ(zq::CursorVisible(), 0);
  EXPECT_EQ(zq::PeekWord(0x40, 0x60), 0x2000);
  // A second hide must not take the hidden shape 0x2000 for the one to bring back.
  zq::HideCursor();
  zq::ShowCursor();
  EXPECT_EQ(zq::CursorVisible(), 1);
  EXPECT_EQ(zq::PeekWord(0x40, 0x60), 0x0607);
}

TEST(Cursor, VisibleFlagFollowsHideAndShow) {
  TestMachine m;
  EXPECT_EQ(zq::CursorVisible(), 1);
  zq::ShowCursor();
  EXPECT_EQ(zq::CursorVisible(), 1);
  zq::HideCursor();
  zq::HideCursor();
  EXPECT_EQ(zq::CursorVisible(), 0);
  zq::ShowCursor();
  EXPECT_EQ(zq::CursorVisible(), 1);
}

TEST(Cursor, SaveAndRestoreGiveBackPositionAndAttribute) {
  for (int mono = 0; mono < 2; ++mono) {
    TestMachine m;
    zq::MonoMode = uint16_t(mono);
    zq::SetColours(14, 9);
    // Read back rather than written out, as it differs by mode: 14 on 9 is 0x9E in colour and 0x8F
    // in monochrome.
    uint8_t attr = zq::CurrentAttr;
    zq::MoveCursor(7, 33);
    zq::SaveCursor();
    zq::SetColours(2, 4);
    zq::MoveCursor(20, 1);
    zq::RestoreCursor();
    int r, c;
    CursorAt(r, c);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 33);
    EXPECT_EQ(zq::CurrentAttr, attr);
  }
}

TEST(ClearScreen, BlanksInAttribute7AndKeepsCurrentAttr) {
  TestMachine m;
  zq::SetColours(15, 1);
  zq::MoveCursor(5, 5);
  zq::ScreenPrintf("hello");
  zq::ClearScreen();
  EXPECT_EQ(RowText(5, 1, 10), std::string(10, ' '));
  EXPECT_EQ(AttrAt(5, 5), 0x07);
  EXPECT_EQ(AttrAt(25, 80), 0x07);
  EXPECT_EQ(zq::CurrentAttr, 0x1F);
  int r, c;
  CursorAt(r, c);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 1);
  zq::MoveCursor(0, 9);  // ClearScreen made 1 the remembered row
  CursorAt(r, c);
  EXPECT_EQ(r, 1);
}

TEST(ScreenPrintf, WritesInCurrentAttrAndMovesCursor) {
  TestMachine m;
  zq::SetColours(14, 1);
  zq::MoveCursor(3, 10);
  // The star takes 3 as the width of the empty string, which prints three blanks. The text is 8 +
  // 1 + 4 + 1 + 1 + 1 + 3 + 1 = 20 cells, columns 10 to 29, which leaves the cursor at 30.
  zq::ScreenPrintf("%-8.8s|%04ld|%c|%*s|", "ABCDEFGHIJ", 42L, 'x', 3, "");
  EXPECT_EQ(RowText(3, 10, 30), "ABCDEFGH|0042|x|   | ");
  EXPECT_EQ(AttrAt(3, 10), 0x1E);
  EXPECT_EQ(AttrAt(3, 29), 0x1E);
  EXPECT_EQ(AttrAt(3, 30), 0x07);
  int r, c;
  CursorAt(r, c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 30);
}

TEST(ScreenPrintf, Width80FillsTheRowAndLeavesCursorBeyondIt) {
  TestMachine m;
  zq::MoveCursor(24, 1);
  zq::ScreenPrintf("%s", "xyz");
  zq::MoveCursor(24, 1);
  zq::SetColours(0, 7);
  // The 80 blanks replace xyz and end in the last column; the cursor then stands at column 81 of
  // row 24 instead of wrapping, and row 25 keeps its attribute.
  zq::ScreenPrintf("%80s", "");
  EXPECT_EQ(RowText(24), std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(AttrAt(24, c), 0x70) << c;
  EXPECT_EQ(RowText(25, 1, 1), " ");
  EXPECT_EQ(AttrAt(25, 1), 0x07);
  int r, col;
  CursorAt(r, col);
  EXPECT_EQ(r, 24);
  EXPECT_EQ(col, 81);
}

TEST(ScreenPrintf, ControlCharactersAreDrawnAsGlyphs) {
  TestMachine m;
  zq::MoveCursor(2, 1);
  zq::ScreenPrintf("a\nb\a");
  EXPECT_EQ(CharAt(2, 2), 10);
  EXPECT_EQ(CharAt(2, 3), 'b');
  EXPECT_EQ(CharAt(2, 4), 7);
  EXPECT_EQ(RowText(3, 1, 3), "   ");
  EXPECT_EQ(m.host.out, "");  // nothing went to the terminal
}

TEST(ScreenPrintf, SixPercentSignsAreWrittenSevenAreFatal) {
  TestMachine m;
  zq::MoveCursor(1, 1);
  zq::ScreenPrintf("%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(RowText(1, 1, 7), "123456 ");

  zq::SetColours(15, 1);
  zq::MoveCursor(10, 10);
  zq::ScreenPrintf("left on screen");
  int status = -1;
  try {
    // The limit counts percent signs, not arguments: this format uses five arguments but holds
    // seven signs, since %% counts as two.
    zq::ScreenPrintf("%d%% %s %d %d %d", 1, "a", 2, 3, 4);
  } catch (const pc::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 11);
  EXPECT_EQ(m.host.out, "Attempt more than  6  arguments: [%d%% %s %d %d %d]\n");
  // The earlier text is gone and its cells are back in attribute 7, so the fatal exit clears the
  // screen too.
  EXPECT_EQ(RowText(10, 10, 23), std::string(14, ' '));
  EXPECT_EQ(AttrAt(10, 10), 0x07);
}

TEST(Beep, WritesOneBellToStandardOutput) {
  TestMachine m;
  zq::Beep();
  EXPECT_EQ(m.host.out, "\a");
}

TEST(PeekWord, ReadsTheBiosDataAreaEitherWay) {
  TestMachine m;
  pc::PokeWord(pc::BDA_COM_PORTS, 0x03F8);
  pc::PokeByte(pc::BDA_SHIFT_FLAGS, 0x08);
  // Segment 0x40 starts at 0x40 * 16 = 0x400, so both pairs name the same word.
  EXPECT_EQ(zq::PeekWord(0x40, 0x00), 0x03F8);
  EXPECT_EQ(zq::PeekWord(0x00, 0x400), 0x03F8);
  EXPECT_EQ(zq::PeekWord(0x40, 0x17) & 0xFF, 0x08);
  EXPECT_EQ(zq::PeekWord(0x40, 0x10), pc::PeekWord(pc::BDA_EQUIPMENT));
}

TEST(ResetScreenState, ReturnsToLoadTimeState) {
  TestMachine m;
  // Each value checked below is first moved away from its load-time setting, so a reset that
  // skipped one would show.
  zq::MonoMode = 1;
  zq::SetColours(15, 7);
  zq::HideCursor();
  zq::MoveCursor(9, 9);
  zq::ResetScreenState();
  EXPECT_EQ(zq::CurrentAttr, 7);
  EXPECT_EQ(zq::MonoMode, 0);
  EXPECT_EQ(zq::CursorVisible(), 1);
}

}  // namespace
