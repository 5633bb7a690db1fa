// Thousands of random keys through the main loop: no crash, and a consistent main
// screen whenever the editor waits.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/windows.h"
#include "mainscreen/main_loop.h"
#include "pc/memory.h"
#include "support/machine.h"

namespace {

using test::RowText;

std::string Repeat(const std::string& glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

// Checked whenever the program waits for a key on the main screen (no panel open).
void ExpectConsistentMainScreen() {
  if (zq::WindowDepth() != -1) return;
  ASSERT_EQ(RowText(1, 11, 70), "╔" + Repeat("═", 58) + "╗");
  ASSERT_EQ(RowText(3, 11, 70), "╠" + Repeat("═", 58) + "╣");
  ASSERT_EQ(RowText(7, 11, 70), "╟" + Repeat("─", 58) + "╢");
  ASSERT_EQ(RowText(22, 11, 70), "╚" + Repeat("═", 58) + "╝");
  for (int row = 2; row <= 21; ++row) {
    if (row == 3 || row == 7) continue;
    ASSERT_EQ(RowText(row, 11, 11), "║") << row;
    ASSERT_EQ(RowText(row, 70, 70), "║") << row;
  }
  ASSERT_EQ(RowText(10, 14, 45), "Channel    Frequency       Label");
  ASSERT_GE(zq::CurrentBank, 0);
  ASSERT_LE(zq::CurrentBank, 9);
  ASSERT_GE(zq::CurrentChannel, 0);
  ASSERT_LE(zq::CurrentChannel, 9);
  char digit[3];
  std::snprintf(digit, sizeof digit, "%2d", (zq::CurrentBank + 1) % 10);
  ASSERT_EQ(RowText(8, 20, 21), digit);
  // One selected row, the current channel's, unless the bank label is being edited.
  int row, column;
  test::CursorAt(row, column);
  for (int n = 0; n < 10; ++n) {
    bool selected = test::AttrAt(12 + n, 24) == 0x2F;
    ASSERT_EQ(selected, row != 8 && n == zq::CurrentChannel) << "row " << 12 + n;
  }
}

TEST(KeyStorm, RandomKeysNeverBreakTheMainScreen) {
  test::TestMachine m;
  std::mt19937 rng(5270);
  const uint8_t scans[] = {15, 25, 30, 31, 32, 38, 48, 71, 72, 73, 75,  77, 79, 80,
                           81, 82, 83, 59, 60, 61, 63, 65, 67, 45, 115, 16, 64, 66};
  const std::string typed = "0123456789.. abcXYZ-";
  bool lastEsc = false;
  for (int i = 0; i < 6000; ++i) {
    int pick = int(rng() % 100);
    if (pick < 35) {
      m.host.Keys(std::string(1, typed[rng() % typed.size()]));
      lastEsc = false;
    } else if (pick < 40) {
      m.host.Key(uint8_t(1 + rng() % 255), 0);  // any byte at all
      lastEsc = false;
    } else if (pick < 55) {
      static const char controls[] = {8, 9, 13};
      m.host.Keys(std::string(1, controls[rng() % 3]));
      lastEsc = false;
    } else if (pick < 58 && !lastEsc) {
      m.host.Keys("\x1b");
      lastEsc = true;
    } else if (pick < 62) {
      uint8_t flags = (rng() & 1) ? pc::SHIFT_ALT : 0;
      m.host.Then([flags] { pc::SetShiftFlags(flags); });
      m.host.Pause();
    } else {
      m.host.Ext(scans[rng() % sizeof scans]);
      lastEsc = false;
    }
    if (i % 10 == 0) m.host.Then([] { ExpectConsistentMainScreen(); });
  }
  // An Esc on an unchanged field ends the program; start it again on the same files.
  int runs = 0;
  for (;;) {
    int status = m.Run();
    ++runs;
    if (status == test::TestMachine::kWaiting) break;
    // A name typed in the file selector may be one no file can have: then the save
    // fails, and says so.
    if (status == 2) {
      ASSERT_NE(m.host.err.find("Could not write"), std::string::npos);
    } else {
      ASSERT_EQ(status, 0) << m.host.err;
    }
    ASSERT_LT(runs, 3000);
    m.Reboot();
  }
  EXPECT_EQ(m.host.StepsLeft(), 0u);
  ExpectConsistentMainScreen();
}

}  // namespace
