/*
 * Opens, closes and scrolls text windows and compares the screen before and after. Windows form a
 * stack: opening saves whole rows, then blanks the rectangle and frames it if there is room;
 * closing puts the newest saved rows back. WindowDepth is -1 with none open and 0 with one. Where
 * Paint is used it comes before OpenWindow, so that the saved text can be recognised when it
 * returns.
 */
#include "console/windows.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "pc/memory.h"
#include "support/machine.h"

namespace {

using test::RowText;
using test::TestMachine;

// Fills every row with a recognisable text in attribute 0x1E.
void Paint() {
  zq::SetColours(14, 1);
  for (int r = 1; r <= 25; ++r) {
    zq::MoveCursor(int16_t(r), 1);
    std::string line;
    // Each row is shifted one letter from the one above, row 1 starting at B and row 2 at C. With
    // 25 rows and 26 letters no two are alike, so a misplaced row shows.
    for (int c = 0; c < 80; ++c) line += char('A' + (r + c) % 26);
    zq::ScreenPrintf("%.40s", line.c_str());
    zq::MoveCursor(int16_t(r), 41);
    zq::ScreenPrintf("%.40s", line.c_str() + 40);
  }
}

TEST(Windows, OpenClearsAndFramesCloseRestoresWholeRows) {
  for (bool cga : {false, true}) {
    TestMachine m;
    if (cga) pc::PokeByte(pc::BDA_EGA_INFO, 0);  // no EGA/VGA BIOS: retrace waits
    Paint();
    std::string before = test::ScreenText();
    // The window blanks one column on either side of its frame at 41 to 50, so 39 and 52 are the
    // nearest columns it must leave alone.
    std::string outside = RowText(12, 39, 39) + RowText(12, 52, 52), row24 = RowText(24);
    zq::SetColours(15, 1);
    ASSERT_EQ(zq::OpenWindow(12, 41, 23, 50), 0);
    EXPECT_EQ(zq::WindowDepth(), 0);
    EXPECT_EQ(RowText(12, 40, 51), " ╔════════╗ ");
    EXPECT_EQ(RowText(15, 40, 51), " ║        ║ ");
    EXPECT_EQ(test::AttrAt(15, 40), 0x1F);
    EXPECT_EQ(RowText(23, 41, 50), "╚════════╝");
    EXPECT_EQ(RowText(12, 39, 39) + RowText(12, 52, 52), outside);
    EXPECT_EQ(RowText(24), row24);
    // Text written outside the window's columns on its rows is undone at close too.
    zq::MoveCursor(14, 1);
    zq::ScreenPrintf("scribble");
    ASSERT_EQ(zq::CloseWindow(), 0);
    EXPECT_EQ(test::ScreenText(), before) << (cga ? "cga" : "vga");
    EXPECT_EQ(test::AttrAt(14, 1), 0x1E);
    EXPECT_EQ(zq::WindowDepth(), -1);
    EXPECT_EQ(zq::CloseWindow(), -1);
  }
}

TEST(Windows, MonochromeAdapterSavesFromSegmentB000) {
  TestMachine m(true);
  Paint();
  std::string before = test::ScreenText();
  // Columns 2 to 79 plus the margin on each side cover the full width, so the whole screen has to
  // be saved and restored.
  ASSERT_EQ(zq::OpenWindow(1, 2, 25, 79), 0);
  EXPECT_NE(test::ScreenText(), before);
  zq::CloseWindow();
  EXPECT_EQ(test::ScreenText(), before);
}

TEST(Windows, FrameJoinsNoEarlierLines) {
  TestMachine m;
  zq::DrawLine(5, 0, 5, 79, 2);
  zq::OpenWindow(3, 20, 9, 40);
  // Line row 5 counts from 0 and is screen row 6. Opening empties the junction map, so the frame
  // draws a plain side here rather than a crossing; closing brings the line back from the saved
  // cells.
  EXPECT_EQ(RowText(6, 20, 20), "║");
  EXPECT_EQ(zq::JunctionMap[5 * 80 + 0], 0);
  zq::CloseWindow();
  EXPECT_EQ(RowText(6, 20, 20), "═");
}

TEST(Windows, FourthIsRefusedWithTwoBells) {
  TestMachine m;
  ASSERT_EQ(zq::OpenWindow(2, 2, 10, 30), 0);
  ASSERT_EQ(zq::OpenWindow(4, 10, 12, 40), 0);
  ASSERT_EQ(zq::OpenWindow(6, 20, 14, 50), 0);
  std::string screen = test::ScreenText();
  EXPECT_EQ(zq::OpenWindow(8, 30, 16, 60), -1);
  EXPECT_EQ(m.host.out, "\a\a");
  EXPECT_EQ(zq::WindowDepth(), 2);
  EXPECT_EQ(test::ScreenText(), screen);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(zq::CloseWindow(), 0);
  EXPECT_EQ(test::ScreenText().find_first_not_of(" \n"), std::string::npos);
}

TEST(Windows, BadRectanglesAreRefusedWithoutChange) {
  struct Case {
    int top, left, bottom, right;
  } cases[] = {{0, 5, 10, 20}, {5, 0, 10, 20}, {5, 5, 26, 20},
               {5, 5, 10, 81}, {10, 5, 5, 20}, {5, 20, 10, 5}};
  for (const Case& c : cases) {
    TestMachine m;
    Paint();
    std::string screen = test::ScreenText();
    EXPECT_EQ(zq::OpenWindow(int16_t(c.top), int16_t(c.left), int16_t(c.bottom), int16_t(c.right)),
              -1);
    EXPECT_EQ(zq::WindowDepth(), -1);
    EXPECT_EQ(test::ScreenText(), screen);
    // Unlike a full stack, a bad rectangle rings no bell.
    EXPECT_EQ(m.host.out, "");
  }
}

TEST(Windows, FlatWindowIsSavedAndBlankedWithoutFrame) {
  TestMachine m;
  Paint();
  std::string row = RowText(7);
  ASSERT_EQ(zq::OpenWindow(7, 10, 7, 30), 0);
  // One row has no room for a frame; columns 10 to 30 and the two margins make 23 blanks.
  EXPECT_EQ(RowText(7, 9, 31), std::string(23, ' '));
  zq::CloseWindow();
  EXPECT_EQ(RowText(7), row);
}

TEST(Windows, MoveInWindowCountsFromTheFrameCorner) {
  TestMachine m;
  int r, c;
  zq::MoveInWindow(2, 3);  // no window: screen positions
  test::CursorAt(r, c);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
  zq::OpenWindow(20, 27, 24, 53);
  zq::MoveInWindow(2, 3);
  test::CursorAt(r, c);
  // Position 1, 1 is the corner itself, so 2, 3 gives row 20 + 2 - 1 = 21 and column 27 + 3 - 1 =
  // 29.
  EXPECT_EQ(r, 21);
  EXPECT_EQ(c, 29);
}

TEST(Windows, ScrollMovesTheInteriorOnly) {
  TestMachine m;
  Paint();
  zq::SetColours(7, 0);
  zq::OpenWindow(12, 41, 23, 50);
  for (int r = 13; r <= 22; ++r) {
    zq::MoveCursor(int16_t(r), 42);
    zq::ScreenPrintf("row%02d...", r);
  }
  std::string margin40 = RowText(13, 40, 40), margin51 = RowText(13, 51, 51);
  zq::SetColours(7, 4);
  // 7 scrolls down: row13 moves to row 14, row22 drops out, and row 13 is blanked in the current
  // colours.
  zq::ScrollWindow(7);
  EXPECT_EQ(RowText(13, 41, 50), "║        ║");
  EXPECT_EQ(test::AttrAt(13, 42), 0x47);
  EXPECT_EQ(RowText(14, 42, 49), "row13...");
  EXPECT_EQ(RowText(22, 42, 49), "row21...");
  EXPECT_EQ(RowText(23, 41, 50), "╚════════╝");
  EXPECT_EQ(RowText(13, 40, 40), margin40);
  EXPECT_EQ(RowText(13, 51, 51), margin51);
  // 6 scrolls up. The first call puts row13 back on row 13 and the second leaves row14 there;
  // row22 doesn't return, so the bottom stays blank.
  zq::ScrollWindow(6);
  zq::ScrollWindow(6);
  EXPECT_EQ(RowText(13, 42, 49), "row14...");
  EXPECT_EQ(RowText(22, 42, 49), "        ");
  EXPECT_EQ(RowText(12, 41, 50), "╔════════╗");
}

TEST(Windows, ResetWindowsFreesAndEmptiesTheStack) {
  TestMachine m;
  zq::OpenWindow(2, 2, 10, 30);
  zq::OpenWindow(4, 10, 12, 40);
  zq::ResetWindows();  // leaks nothing (checked under AddressSanitizer)
  EXPECT_EQ(zq::WindowDepth(), -1);
  EXPECT_EQ(zq::CloseWindow(), -1);
  EXPECT_EQ(zq::OpenWindow(2, 2, 10, 30), 0);
  // Frees the window opened just above, which would otherwise keep its saved rows.
  zq::ResetWindows();
}

}  // namespace
