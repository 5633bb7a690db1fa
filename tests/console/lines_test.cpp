#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "support/machine.h"

namespace {

using test::CharAt;
using test::RowText;
using test::TestMachine;

uint8_t Junction(int row0, int col0) { return zq::JunctionMap[row0 * 80 + col0]; }

TEST(DrawBox, DoubleAndSingleFrames) {
  TestMachine m;
  zq::DrawBox(2, 10, 5, 20, 2);  // 0-based
  EXPECT_EQ(RowText(3, 11, 21), "╔═════════╗");
  EXPECT_EQ(RowText(4, 11, 11), "║");
  EXPECT_EQ(RowText(4, 21, 21), "║");
  EXPECT_EQ(RowText(6, 11, 21), "╚═════════╝");
  zq::ClearJunctions();
  zq::DrawBox(15, 50, 10, 40, 1);  // corners in any order
  EXPECT_EQ(RowText(11, 41, 51), "┌─────────┐");
  EXPECT_EQ(RowText(13, 41, 41), "│");
  EXPECT_EQ(RowText(16, 41, 51), "└─────────┘");
}

TEST(DrawLine, LineAcrossDoubleBoxEndsInTees) {
  struct Case {
    int style;
    const char* ends;
  } cases[] = {{2, "╠╣"}, {1, "╟╢"}};
  for (const Case& c : cases) {
    TestMachine m;
    zq::DrawBox(0, 10, 21, 69, 2);
    zq::DrawLine(2, 10, 2, 69, c.style);
    std::string ends = RowText(3, 11, 11) + RowText(3, 70, 70);
    EXPECT_EQ(ends, c.ends) << "style " << c.style;
  }
}

TEST(DrawLine, CrossingsAndTeesInEveryStyleCombination) {
  // A vertical line from row 5 to 15 at column 30, a horizontal one crossing it at row
  // 10, and another starting at it on row 12: the cross, the right tee, and the
  // vertical's top end joined by a horizontal line through row 5.
  struct Case {
    int horizontal, vertical;
    const char *cross, *tee, *topTee;
  } cases[] = {
      {1, 1, "┼", "├", "┬"},
      {2, 1, "╪", "╞", "╤"},
      {1, 2, "╫", "╟", "╥"},
      {2, 2, "╬", "╠", "╦"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    zq::DrawLine(5, 30, 15, 30, c.vertical);
    zq::DrawLine(10, 20, 10, 40, c.horizontal);
    zq::DrawLine(12, 30, 12, 40, c.horizontal);
    zq::DrawLine(5, 25, 5, 35, c.horizontal);
    EXPECT_EQ(RowText(11, 31, 31), c.cross) << c.horizontal << c.vertical;
    EXPECT_EQ(RowText(13, 31, 31), c.tee) << c.horizontal << c.vertical;
    EXPECT_EQ(RowText(6, 31, 31), c.topTee) << c.horizontal << c.vertical;
    EXPECT_EQ(RowText(16, 31, 31), c.vertical == 1 ? "│" : "║");
  }
}

TEST(DrawLine, MixedStylesInOneOrientationKeepTheFirstLine) {
  TestMachine m;
  zq::DrawLine(4, 10, 4, 20, 2);
  uint8_t before = Junction(4, 15);
  zq::DrawLine(4, 5, 4, 25, 1);
  EXPECT_EQ(RowText(5, 11, 21), "═══════════");
  EXPECT_EQ(Junction(4, 15), before);
  EXPECT_EQ(Junction(4, 10), 0x21);       // its end got no second direction either
  EXPECT_EQ(RowText(5, 6, 10), "─────");  // the rest of the segment is drawn
}

TEST(DrawLine, StyleZeroRemovesTheSegment) {
  TestMachine m;
  zq::DrawLine(3, 5, 3, 15, 1);
  zq::DrawLine(3, 5, 3, 15, 0);
  EXPECT_EQ(RowText(4, 6, 16), std::string(11, ' '));
  for (int c = 5; c <= 15; ++c) EXPECT_EQ(Junction(3, c), 0) << c;

  // Removing one line of a crossing leaves the other with its own style only.
  zq::DrawLine(1, 10, 8, 10, 2);
  zq::DrawLine(4, 5, 4, 15, 1);
  zq::DrawLine(4, 5, 4, 15, 0);
  EXPECT_EQ(RowText(5, 11, 11), "║");
  EXPECT_EQ(Junction(4, 10), 0x8C);
}

TEST(DrawLine, RefusesDegenerateAndOutOfRangeSegments) {
  struct Case {
    int r1, c1, r2, c2, style;
  } cases[] = {
      {5, 5, 5, 5, 1},  {5, 5, 8, 9, 1},  {25, 0, 25, 10, 1}, {0, 70, 0, 80, 1},
      {-1, 3, 4, 3, 1}, {3, 0, 3, 10, 3}, {3, 0, 3, 10, -1},
  };
  for (const Case& c : cases) {
    TestMachine m;
    zq::DrawLine(int16_t(c.r1), int16_t(c.c1), int16_t(c.r2), int16_t(c.c2), c.style);
    for (uint8_t j : zq::JunctionMap) ASSERT_EQ(j, 0) << c.r1 << "," << c.c1;
    EXPECT_EQ(test::ScreenText().find_first_not_of(" \n"), std::string::npos);
  }
}

TEST(DrawLine, UsesCurrentAttrAndLeavesCursorOnLastCell) {
  TestMachine m;
  zq::SetColours(11, 1);
  zq::DrawLine(0, 0, 0, 9, 1);
  EXPECT_EQ(test::AttrAt(1, 5), 0x1B);
  int r, c;
  test::CursorAt(r, c);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 10);
}

TEST(FillPanel, BlanksWithMarginAndJoinsEarlierLines) {
  TestMachine m;
  zq::MoveCursor(3, 1);
  zq::ScreenPrintf("%80s", "x");
  zq::DrawLine(2, 0, 2, 79, 2);
  zq::MoveCursor(5, 1);
  zq::ScreenPrintf("%s", "0123456789ABCDEF");
  zq::SetColours(7, 1);
  zq::FillPanel(1, 3, 6, 12, 2);  // frame over rows 1..6, columns 3..12
  EXPECT_EQ(RowText(5, 1, 14), "0 ║        ║ D");
  EXPECT_EQ(test::AttrAt(5, 2), 0x17);
  EXPECT_EQ(test::AttrAt(5, 14), 0x07);
  // The frame joins the line drawn before it, which the map still holds under the
  // blanked interior.
  EXPECT_EQ(RowText(3, 3, 3), "╬");
  EXPECT_EQ(RowText(3, 4, 11), std::string(8, ' '));
  EXPECT_EQ(RowText(3, 14, 14), "═");
  zq::FillPanel(10, 1, 12, 80, 0);  // margin off the screen is clipped; no frame
  EXPECT_EQ(RowText(11), std::string(80, ' '));
}

}  // namespace
