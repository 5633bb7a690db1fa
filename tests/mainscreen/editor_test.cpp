// Typing on the main screen: the frequency, label and bank label fields.
#include <gtest/gtest.h>

#include <string>

#include "image_builder.h"
#include "support/machine.h"

namespace {

using test::RowAttrs;
using test::RowText;
// What Run returns when the scripted input is used up and the program still waits for a key, as
// against 0 after a normal end.
constexpr int kWaiting = test::TestMachine::kWaiting;

// TAB and ESC are character codes. The values from SHIFT_TAB on are scan codes of extended keys,
// to be passed to Ext and not to Keys.
enum : uint8_t {
  TAB = 9,
  ESC = 27,
  SHIFT_TAB = 15,
  ALT_D = 32,
  ALT_B = 48,
  HOME = 71,
  UP = 72,
  LEFT = 75,
  RIGHT = 77,
  END = 79,
  DOWN = 80,
  INS = 82,
  DEL = 83
};

// Rows and columns count from 1. Called within a Then step, it sees the screen as the keys queued
// before that step left it.
void ExpectCursor(int row, int column) {
  int r, c;
  test::CursorAt(r, c);
  EXPECT_EQ(r, row);
  EXPECT_EQ(c, column);
}

TEST(Editor, NewFrequencyOffersItsLabelAndStoresExactBytes) {
  test::TestMachine m;
  m.host.Keys("146.52");
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 25, 32), "146.52  ");
    ExpectCursor(12, 31);
  });
  m.host.Keys("\r");
  m.host.Then([] {
    // Columns 24 and 33 are the blank cells on either side of the eight-character field. The first
    // Enter fills the frequency out to four decimals and offers a label made from it; the second
    // Enter accepts the label.
    EXPECT_EQ(RowText(12, 24, 33), " 146.5200 ");
    EXPECT_EQ(RowText(12, 37, 52), "146.5200 MHZ    ");
    EXPECT_EQ(RowAttrs(12, 37, 37), "6F");
    EXPECT_EQ(RowText(12, 54, 60), "       ");  // unlocked
    ExpectCursor(12, 37);
  });
  m.host.Keys("\r");
  m.host.Then([] {
    // Stored, and the next channel is the one being edited.
    EXPECT_EQ(RowText(12, 24, 53), " 146.5200    146.5200 MHZ     ");
    EXPECT_EQ(RowAttrs(12, 24, 24), "1A");
    EXPECT_EQ(RowAttrs(12, 37, 37), "1F");
    EXPECT_EQ(RowAttrs(13, 24, 24), "2F");
    ExpectCursor(13, 25);
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 0);

  // The expected file is built in full and compared byte for byte, so a change to any other record
  // would show as well.
  mstest::Image want;
  want.SetFlags(0, 0x20);
  want.SetFreq(0, 1465200);
  want.SetLabel(0, "146.5200 MHZ");
  want.SetMarks(0, 0x1000);
  want.SetMarks(mstest::kHeader, 0x1001);
  std::string got = m.ReadFile("DEFAULT.DAT");
  ASSERT_EQ(got.size(), size_t(mstest::kImageSize));
  EXPECT_EQ(got, want.bytes);
  // Checks the stored form without relying on the image builder: 1465200 is 0x165B70, low byte
  // first. The unit is 100 Hz.
  EXPECT_EQ(std::string(got.data() + 4, 4), std::string("\x70\x5B\x16\x00", 4));
}

TEST(Editor, FirstFrequencyEnablesItsBankAndLeavingKeepsABlankLabel) {
  test::TestMachine m;
  // Nine steps from the first bank reach the tenth, and Down goes to its second channel, so the
  // record is 9 * 10 + 1 = 91.
  for (int i = 0; i < 9; ++i) m.host.Ext(81);  // the tenth bank
  m.host.Ext(DOWN);
  m.host.Keys("851.01\r");
  m.host.Then([] { EXPECT_EQ(RowAttrs(6, 62, 64), "4F 4F 4F"); });
  // Up leaves the label field before the offered label is accepted, so the label is stored as
  // blanks.
  m.host.Ext(UP);
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image got{};
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Flags(91), 0x20);
  // In units of 100 Hz the step is 125: 8510100 / 125 is 68080.8, which rounds to 68081, and 68081
  // * 125 = 8510125.
  EXPECT_EQ(got.Freq(91), 8510125);  // 851.0100 stepped to the nearest 12.5 kHz
  EXPECT_EQ(got.Label(91), std::string(16, ' '));
  EXPECT_EQ(got.Marks(91), 0x1000);
  // Bit 9 is the tenth bank, now added to bit 0 for the first.
  EXPECT_EQ(got.BankMask(), 0x201);
  EXPECT_EQ(got.Marks(mstest::kHeader) & 0x1000, 0x1000);
}

TEST(Editor, EnterOnAnUnchangedLockedOutFrequencyUnlocksIt) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING", 0x10);
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Keys("\r");
  // The label field shows the stored label; the text made from the frequency is offered only where
  // there is none.
  m.host.Then([] { EXPECT_EQ(RowText(12, 37, 52), "CALLING         "); });
  m.host.Ext(DOWN);
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  // The lockout flag 0x10 has given way to 0x20, although no character was typed.
  EXPECT_EQ(got.Flags(0), 0x20);
  EXPECT_EQ(got.Marks(0), 0x1000);
  EXPECT_EQ(got.Label(0), "CALLING         ");
  EXPECT_EQ(got.Marks(mstest::kHeader), 1);  // the bank was enabled already
}

TEST(Editor, EscRestoresAnEditedFieldThenLeaves) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING");
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Keys("4");
  // Typing replaces the character under the cursor and leaves the rest of the stored text, so
  // 146.5200 becomes 446.5200.
  m.host.Then([] { EXPECT_EQ(RowText(12, 25, 32), "446.5200"); });
  m.host.Keys("\x1b");
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 25, 32), "146.5200");
    ExpectCursor(12, 25);
  });
  // Unchanged but not on the first character: Esc only brings the cursor home.
  m.host.Ext(RIGHT);
  m.host.Keys("\x1b");
  m.host.Then([] { ExpectCursor(12, 25); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  // The edit was undone before leaving, so the file has to be the same to the byte.
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), img.bytes);
  EXPECT_EQ(m.host.bells(), 0);
}

TEST(Editor, EscAtOnceLeavesWithoutWritingTheMemory) {
  test::TestMachine m;
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));
}

TEST(Editor, RejectedFrequencyBeepsAndKeepsTextAndCursor) {
  test::TestMachine m;
  m.host.Keys("28.9\r");
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 25, 32), "28.9    ");
    ExpectCursor(12, 29);
    EXPECT_EQ(RowAttrs(12, 25, 25), "2F");
  });
  // The first Esc drops the rejected text and the second leaves the program.
  m.host.Keys("\x1b\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 1);
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));
}

// Control codes typed (Ctrl-A, Ctrl-U) go into neither field.
TEST(Editor, LettersAreIgnoredInTheFrequencyButStoredInALabel) {
  test::TestMachine m;
  m.host.Keys("1x4-");
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 25, 32), "14      ");
    ExpectCursor(12, 27);
  });
  m.host.Keys("\t");
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 24, 33), " -------- ");  // uncommitted typing dropped
    ExpectCursor(12, 37);
  });
  m.host.Keys("x\x01\x15-\x7f\r");
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Label(0), "x-" + std::string(14, ' '));
  EXPECT_EQ(got.Flags(0), 0x10);  // a label alone gives no frequency
  EXPECT_EQ(got.Marks(0), 0x1000);
}

TEST(Editor, TypingStaysWithinTheField) {
  test::TestMachine m;
  m.host.Keys("123456789");
  m.host.Then([] {
    // The field has eight cells and the cursor stops on the last one, so the 9 replaces the 8.
    EXPECT_EQ(RowText(12, 25, 32), "12345679");
    ExpectCursor(12, 32);
    EXPECT_EQ(RowText(12, 33, 33), " ");
  });
  m.host.Ext(SHIFT_TAB);
  m.host.Keys(std::string(16, 'A') + "BC");
  m.host.Then([] {
    // The same in the sixteen-cell label: the last A is replaced by B and then by C.
    EXPECT_EQ(RowText(12, 37, 52), "AAAAAAAAAAAAAAAC");
    EXPECT_EQ(RowText(12, 53, 53), " ");
    ExpectCursor(12, 52);
  });
  m.host.Ext(RIGHT);
  m.host.Then([] { ExpectCursor(12, 52); });
  m.host.Ext(HOME);
  m.host.Ext(LEFT);
  m.host.Then([] { ExpectCursor(12, 37); });
  // No Esc was queued, so the run stops with the program still waiting.
  ASSERT_EQ(m.Run(), kWaiting);
}

TEST(Editor, InsertDeleteBackspaceAndEndAtTheFieldsEnds) {
  test::TestMachine m;
  mstest::Image img;
  img.SetLabel(0, "ABCDEFGHIJKLMNOP");
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Keys("\t");
  m.host.Ext(INS);
  m.host.Then([] {
    // Insert opens a blank at the cursor and shifts the rest right; the P falls off the end of the
    // full field.
    EXPECT_EQ(RowText(12, 37, 52), " ABCDEFGHIJKLMNO");
    ExpectCursor(12, 37);
  });
  m.host.Ext(END);  // full field: the last character
  m.host.Then([] { ExpectCursor(12, 52); });
  m.host.Ext(DEL);
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 37, 52), " ABCDEFGHIJKLMN ");
    ExpectCursor(12, 52);
  });
  m.host.Keys("\b");
  m.host.Then([] {
    // Backspace takes the character to the left, the N in column 51, and the cursor moves there.
    EXPECT_EQ(RowText(12, 37, 52), " ABCDEFGHIJKLM  ");
    ExpectCursor(12, 51);
  });
  m.host.Ext(END);
  // With room left, End goes just past the last character: M is in column 50, so the cursor lands
  // on 51.
  m.host.Then([] { ExpectCursor(12, 51); });
  m.host.Ext(HOME);
  m.host.Keys("\b");  // nothing on the first character
  m.host.Ext(DEL);
  m.host.Then([] {
    // Delete took the leading blank and drew the text one cell left.
    EXPECT_EQ(RowText(12, 37, 52), "ABCDEFGHIJKLM   ");
    ExpectCursor(12, 37);
  });
  m.host.Keys("\t");
  m.host.Ext(END);  // blank field: the first character
  m.host.Then([] { ExpectCursor(12, 25); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.bells(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), img.bytes);  // nothing was committed
}

TEST(Editor, BankLabelCommitsAndReturnsToTheFrequency) {
  test::TestMachine m;
  m.host.Ext(ALT_B);
  m.host.Then([] {
    ExpectCursor(8, 25);
    EXPECT_EQ(RowAttrs(12, 24, 24), "1A");  // the channel row is not selected meanwhile
  });
  m.host.Keys("HAM\r");
  m.host.Then([] {
    // The default label starts with three blanks, and HAM overtypes exactly those.
    EXPECT_EQ(RowText(8, 24, 41), " HAMBANK 1        ");
    ExpectCursor(12, 25);
    EXPECT_EQ(RowAttrs(12, 24, 24), "2F");
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  // The bank labels follow the hundred channel records, so the first bank's label is record 100.
  EXPECT_EQ(got.Label(100), "HAMBANK 1       ");
  EXPECT_EQ(got.Marks(100), 0x1000);
}

TEST(Editor, BankLabelTypingIsDroppedByALeavingKeyOrTwoEsc) {
  test::TestMachine m;
  m.host.Ext(ALT_B);
  m.host.Keys("XYZ");
  // One key does two things here: it drops the typing, and it still moves the channel from row 12
  // to row 13.
  m.host.Ext(DOWN);  // leaves the editor; the main loop moves on
  m.host.Then([] {
    EXPECT_EQ(RowText(8, 24, 41), "    BANK 1        ");
    ExpectCursor(13, 25);
  });
  m.host.Ext(ALT_B);
  m.host.Keys("Q\x1b");
  m.host.Then([] {
    EXPECT_EQ(RowText(8, 25, 40), "   BANK 1       ");
    ExpectCursor(8, 25);
  });
  // The label is unchanged and the cursor is home, so this Esc leaves the bank label and not the
  // program.
  m.host.Keys("\x1b");
  m.host.Then([] { ExpectCursor(13, 25); });  // back in the frequency field
  m.host.Ext(ALT_D);                          // then clearing works again there
  m.host.Ext(ALT_B);
  m.host.Ext(ALT_D);  // refused in the bank label
  m.host.Keys("\t");
  m.host.Then([] { ExpectCursor(13, 25); });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  // The single beep belongs to the Alt-D in the bank label; the one in the frequency field was
  // accepted.
  EXPECT_EQ(m.host.bells(), 1);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Label(100), "   BANK 1       ");
  EXPECT_EQ(got.Marks(100), 0);
}

TEST(Editor, ClearingThePriorityChannelKeepsThePriority) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING", 0x40 | 0x03);
  m.WriteFile("DEFAULT.DAT", img.bytes);
  // Moves the cursor off the first character, so that the check below can tell a kept position
  // from a reset one.
  m.host.Ext(RIGHT);
  m.host.Ext(ALT_D);
  m.host.Then([] {
    EXPECT_EQ(RowText(12, 16, 16), "P");
    EXPECT_EQ(RowText(12, 24, 66), "          " + std::string(20, ' ') + "  L/O        ");
    EXPECT_EQ(RowText(4, 62, 67), " 1, 1 ");
    ExpectCursor(12, 26);  // the index stays
  });
  m.host.Keys("\x1b");  // the field is unchanged but the cursor is not home
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Flags(0), 0x10);
  // Clearing blanks the frequency on the screen, but the number stays in the record; the flags
  // change and the label is blanked.
  EXPECT_EQ(got.Freq(0), 1465200);
  EXPECT_EQ(got.Label(0), std::string(16, ' '));
  EXPECT_EQ(got.Marks(0), 0x1000);
  EXPECT_EQ(got.Priority(), 0x11);
  EXPECT_EQ(got.Marks(mstest::kHeader), 1);
}

}  // namespace
