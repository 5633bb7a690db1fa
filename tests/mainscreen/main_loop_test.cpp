// The main loop's moves and its own Alt commands.
#include "mainscreen/main_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "image_builder.h"
#include "support/machine.h"

namespace {

using test::RowAttrs;
using test::RowText;
constexpr int kWaiting = test::TestMachine::kWaiting;

// Scan codes of the extended keys, as Ext takes them.
enum : uint8_t {
  ALT_P = 25,
  ALT_A = 30,
  ALT_S = 31,
  ALT_L = 38,
  UP = 72,
  PGUP = 73,
  DOWN = 80,
  PGDN = 81,
  F2 = 60,
  ALT_X = 45,
  CTRL_LEFT = 115
};

// Bank and channel (0-based) as the loop holds them, and as the screen shows them.
void ExpectAt(int bank, int channel) {
  EXPECT_EQ(zq::CurrentBank, bank);
  EXPECT_EQ(zq::CurrentChannel, channel);
  char digit[3];
  // The tenth bank is shown as 0: bank 9 gives (9 + 1) % 10, printed as " 0".
  std::snprintf(digit, sizeof digit, "%2d", (bank + 1) % 10);
  EXPECT_EQ(RowText(8, 20, 21), digit);
  // All ten rows are compared, so a highlight left behind on the previous channel fails as well as
  // a missing one.
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(RowAttrs(12 + n, 24, 24), n == channel ? "2F" : "1A") << "row " << 12 + n;
  }
  int row, column;
  test::CursorAt(row, column);
  EXPECT_EQ(row, 12 + channel);
}

TEST(MainLoop, MovesAcrossBanks) {
  test::TestMachine m;
  m.host.Ext(PGDN);
  m.host.Ext(PGDN);
  m.host.Then([] { ExpectAt(2, 0); });
  m.host.Ext(UP);  // first channel of bank 3: last channel of bank 2
  m.host.Then([] { ExpectAt(1, 9); });
  m.host.Ext(DOWN);
  m.host.Then([] { ExpectAt(2, 0); });
  m.host.Ext(PGDN);
  m.host.Ext(PGDN);
  for (int i = 0; i < 6; ++i) m.host.Ext(DOWN);
  m.host.Then([] { ExpectAt(4, 6); });
  m.host.Ext(PGUP);  // lands on the first channel, not the seventh
  m.host.Then([] { ExpectAt(3, 0); });
  ASSERT_EQ(m.Run(), kWaiting);
  // Crossing from one bank to the next is an ordinary move and sounds no bell.
  EXPECT_EQ(m.host.bells(), 0);
}

// Up and PgUp are refused at the very first channel. Nine PgDn reach the last bank and nine Down
// its last channel, so the tenth of each is refused too. That makes the four bells counted below.
TEST(MainLoop, NothingWrapsAtTheEnds) {
  test::TestMachine m;
  m.host.Ext(UP);
  m.host.Ext(PGUP);
  m.host.Then([] { ExpectAt(0, 0); });
  for (int i = 0; i < 9; ++i) m.host.Ext(PGDN);
  m.host.Ext(PGDN);
  for (int i = 0; i < 9; ++i) m.host.Ext(DOWN);
  m.host.Ext(DOWN);
  ASSERT_EQ(m.Run(), kWaiting);
  ExpectAt(9, 9);
  EXPECT_EQ(m.host.bells(), 4);
}

TEST(MainLoop, BankEnableNeverLeavesNoBank) {
  test::TestMachine m;
  m.host.Ext(ALT_A);  // bank 1 is the only one enabled: refused
  // 4F is the current bank while enabled, 1F the current bank while disabled.
  m.host.Then([] { EXPECT_EQ(RowAttrs(6, 17, 19), "4F 4F 4F"); });
  m.host.Ext(PGDN);
  m.host.Ext(ALT_A);
  m.host.Then([] { EXPECT_EQ(RowAttrs(6, 22, 24), "4F 4F 4F"); });
  m.host.Ext(PGUP);
  m.host.Ext(ALT_A);  // now bank 1 may go
  m.host.Then([] { EXPECT_EQ(RowAttrs(6, 17, 19), "1F 1F 1F"); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 1);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  // Bit 1 is bank 2, now the only one enabled; bit 0 for bank 1 is gone. 0x1000 is the mark the
  // program puts on a record it has changed.
  EXPECT_EQ(got.Marks(mstest::kHeader), 0x1002);
}

// All six commands need a channel that holds a frequency, and each refusal sounds one bell. The
// L/O on the row comes from the default flags, so its presence after Alt-L shows that the command
// toggled nothing.
TEST(MainLoop, ChannelCommandsRefusedOnAnEmptyChannel) {
  test::TestMachine m;
  m.host.Ext(ALT_P);
  m.host.Ext(ALT_L);
  m.host.Ext(ALT_S);
  m.host.Ext(F2);
  m.host.Ext(ALT_X);
  m.host.Ext(CTRL_LEFT);
  m.host.Then([] { EXPECT_EQ(RowText(12, 54, 66), "  L/O        "); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 6);
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));  // nothing changed
}

TEST(MainLoop, LockoutAndSecureToggle) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING");
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Ext(ALT_L);
  m.host.Then([] { EXPECT_EQ(RowText(12, 54, 66), "  L/O        "); });
  m.host.Ext(ALT_S);
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 54, 66), "  L/O  SECURE");
    EXPECT_EQ(RowAttrs(12, 61, 61), "1C");
  });
  m.host.Ext(ALT_L);
  m.host.Then([] { EXPECT_EQ(RowText(12, 54, 66), "       SECURE"); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  // The flags go from 0x20 to 0x30 with the first Alt-L, to 0x70 with Alt-S and to 0x60 when the
  // second Alt-L takes 0x10 away.
  EXPECT_EQ(got.Flags(0), 0x60);
  EXPECT_EQ(got.Marks(0), 0x1000);
  // A change to a channel marks that channel's record and leaves the header as it was.
  EXPECT_EQ(got.Marks(mstest::kHeader), 1);
}

// The priority starts on channel 1 of bank 1, then moves within the page and then to another bank.
// Each move must erase the old P if its row is on the screen, and leave one P at most.
TEST(MainLoop, PriorityMovesWithoutAStaleMark) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "OLD PRIORITY");
  img.SetChannel(0, 2, 1465250, "SAME BANK");
  img.SetChannel(1, 3, 4625625, "OTHER BANK");
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Ext(DOWN);
  m.host.Ext(DOWN);
  m.host.Ext(ALT_P);
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 16, 16), " ");
    EXPECT_EQ(RowText(14, 16, 16), "P");
    EXPECT_EQ(RowText(4, 62, 67), " 1, 3 ");
  });
  m.host.Ext(PGDN);
  for (int i = 0; i < 3; ++i) m.host.Ext(DOWN);
  m.host.Ext(ALT_P);
  m.host.Then([] {
    EXPECT_EQ(RowText(15, 16, 16), "P");
    EXPECT_EQ(RowText(14, 16, 16), " ");  // the old mark was on another page
    EXPECT_EQ(RowText(4, 62, 67), " 2, 4 ");
  });
  m.host.Ext(PGUP);
  // Back on bank 1, no row may show a P: redrawing the page has to take the priority's bank into
  // account, not only its channel number.
  m.host.Then([] {
    for (int row = 12; row <= 21; ++row) EXPECT_EQ(RowText(row, 16, 16), " ") << row;
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  // Bank 2, channel 4. The header carries the change mark because the priority is stored there,
  // and bank 1 is still enabled.
  EXPECT_EQ(got.Priority(), 0x24);
  EXPECT_EQ(got.Marks(mstest::kHeader), 0x1001);
}

TEST(MainLoop, ForeignPriorityNumberDoesNotBreakTheFrame) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING");
  // Channels 1 to 10 occupy rows 12 to 21. Erasing the old mark at 11 + 12 would write to row 23,
  // outside the list, so the number has to be checked before it is used as a row.
  img.SetPriority(0x1C);  // channel 12: no row of the list
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Ext(ALT_P);
  ASSERT_EQ(m.Run(), kWaiting);
  // These columns include 16, where the P column meets the bottom frame.
  EXPECT_EQ(RowText(22, 11, 17), "╚══════");
  EXPECT_EQ(RowText(12, 16, 16), "P");
}

}  // namespace
