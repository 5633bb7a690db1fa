// The F1 panel, run directly on a powered-on machine.
#include "files/settings_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_fixture.h"

namespace {

// Scan codes of the extended keys, as the queue's Ext takes them.
enum : uint8_t {
  kF1 = 59,
  kF2 = 60,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81
};

// Values of the three rows (columns 46..51 of rows 21..23) while the panel waits.
struct Shot {
  std::string port, unlock, lf;
  uint8_t portAttr, unlockAttr, lfAttr;
  // A running total for the machine, not the beeps since the last shot.
  int bells;
  uint16_t changed;
};

class SettingsPanelTest : public ::testing::Test {
 protected:
  // Queues a snapshot among the keys, to be taken when the panel has handled those queued before
  // it. Keys and snapshots must be queued before Run, which returns once the panel is left, so the
  // last key has to be one that leaves it.
  void Snap() {
    m.host.Then([this] {
      shots.push_back({test::RowText(21, 46, 51), test::RowText(22, 46, 51),
                       test::RowText(23, 46, 51), test::AttrAt(21, 46), test::AttrAt(22, 46),
                       test::AttrAt(23, 46), m.host.bells(), zq::ConfigChanged});
    });
  }
  void Run(uint8_t flags) {
    zq::Config.PortFlags = flags;
    // Cleared first, so that a 1 afterwards comes from the panel.
    zq::ConfigChanged = 0;
    zq::SettingsPanel();
  }
  test::TestMachine m;
  std::vector<Shot> shots;
};

constexpr uint8_t kSelected = 0x0F, kPlain = 0x3F;

TEST_F(SettingsPanelTest, OpensWithCaptionsValuesAndTheFirstRowSelected) {
  Snap();
  m.host.Keys("\x1b");
  Run(0x10);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].port, " COM1 ");
  EXPECT_EQ(shots[0].unlock, " YES  ");
  EXPECT_EQ(shots[0].lf, " NO   ");
  EXPECT_EQ(shots[0].portAttr, kSelected);
  EXPECT_EQ(shots[0].unlockAttr, kPlain);
  EXPECT_EQ(shots[0].lfAttr, kPlain);
  EXPECT_EQ(shots[0].bells, 0);
}

// Flags 0xD0 are the unlock bit 0x10 and two upper bits the panel doesn't show. The port goes from
// 0 to 1 and back, which must leave them alone. The changed mark stays at 1 even though the value
// is the original one again.
TEST_F(SettingsPanelTest, PortMovesBetweenCom1AndCom2Only) {
  m.host.Ext(kLeft);  // COM1: nothing
  Snap();
  m.host.Ext(kRight);  // COM2
  Snap();
  m.host.Ext(kRight);  // COM2: nothing
  Snap();
  m.host.Ext(kLeft);  // back to COM1, still changed
  Snap();
  m.host.Keys("\r");
  Run(0xD0);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].port, " COM1 ");
  EXPECT_EQ(shots[0].changed, 0);
  EXPECT_EQ(shots[1].port, " COM2 ");
  EXPECT_EQ(shots[1].portAttr, kSelected);
  EXPECT_EQ(shots[1].changed, 1);
  EXPECT_EQ(shots[2].port, " COM2 ");
  EXPECT_EQ(shots[3].port, " COM1 ");
  EXPECT_EQ(shots[3].changed, 1);
  EXPECT_EQ(m.host.bells(), 0);
  EXPECT_EQ(zq::Config.PortFlags, 0xD0);  // the upper bits stay
}

TEST_F(SettingsPanelTest, PortIndexesBeyondCom2) {
  struct Case {
    uint8_t flags;
    uint8_t scan;
    uint8_t after;
  };
  // The low four bits are the port index, and anything above 0 shows as COM2. Left takes 2 to 1,
  // which changes the flags but not the text, while 3 stays put. Right moves none of these.
  for (Case c : {Case{0x02, kLeft, 0x01}, Case{0x02, kRight, 0x02}, Case{0x03, kLeft, 0x03},
                 Case{0x0F, kRight, 0x0F}}) {
    // Shots pile up across the cases, and the checks below expect the two of this case at indexes
    // 0 and 1.
    shots.clear();
    Snap();
    m.host.Ext(c.scan);
    Snap();
    m.host.Ext(kF1);
    Run(c.flags);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].port, " COM2 ") << int(c.flags);
    EXPECT_EQ(zq::Config.PortFlags, c.after) << int(c.flags);
    EXPECT_EQ(shots[1].port, " COM2 ") << int(c.flags);  // index 1 is COM2
  }
}

// Starting at 0x10, Left clears the unlock bit, Right sets it again and the last Right adds 0x20
// for LF insert, giving 0x30. Either arrow flips a yes or no, unlike the port row, where direction
// matters.
TEST_F(SettingsPanelTest, TogglesWithEitherArrowAndRowsStopAtTheEnds) {
  m.host.Ext(kUp);  // at the top: nothing, no beep
  m.host.Ext(kDown);
  m.host.Ext(kLeft);  // unlock off
  Snap();
  m.host.Ext(kRight);  // unlock on again
  m.host.Ext(kDown);
  m.host.Ext(kRight);  // LF insert on
  m.host.Ext(kDown);   // at the bottom: nothing, no beep
  Snap();
  m.host.Keys("\x1b");
  Run(0x10);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].unlock, " NO   ");
  EXPECT_EQ(shots[0].unlockAttr, kSelected);
  EXPECT_EQ(shots[0].portAttr, kPlain);
  EXPECT_EQ(shots[1].unlock, " YES  ");
  EXPECT_EQ(shots[1].unlockAttr, kPlain);
  EXPECT_EQ(shots[1].lf, " YES  ");
  EXPECT_EQ(shots[1].lfAttr, kSelected);
  EXPECT_EQ(shots[1].bells, 0);
  EXPECT_EQ(zq::Config.PortFlags, 0x30);
  EXPECT_EQ(zq::ConfigChanged, 1);
}

TEST_F(SettingsPanelTest, OtherKeysBeepAndLeavingGivesTheScreenBack) {
  for (uint8_t scan : {kPgUp, kPgDn, kHome, kEnd, kF2, kF10}) m.host.Ext(scan);
  m.host.Keys("a ");
  m.host.Ext(kF1);
  // The keys are just queued so far, so this is the screen before the panel opens.
  const std::string before = test::ScreenText();
  Run(0x10);
  // Six extended keys, the letter and the blank make eight. F1 leaves the panel without a beep.
  EXPECT_EQ(m.host.bells(), 8);
  EXPECT_EQ(zq::Config.PortFlags, 0x10);
  EXPECT_EQ(zq::ConfigChanged, 0);
  // Rows 20..23 come back as they were.
  EXPECT_EQ(test::ScreenText().substr(0, 81 * 23), before.substr(0, 81 * 23));
}

}  // namespace
