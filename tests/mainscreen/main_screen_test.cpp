// The main screen as it stands while the editor waits for the first key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_builder.h"
#include "mainscreen/command_bar.h"
#include "pc/memory.h"
#include "support/machine.h"

namespace {

using test::AttrAt;
using test::RowAttrs;
using test::RowText;

// The glyph is a string because a box character takes several bytes in UTF-8.
std::string Repeat(const std::string& glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

// Builds the text RowAttrs returns: two hex digits per cell, the background first, with single
// spaces between. Attrs("1F", 3) gives "1F 1F 1F".
std::string Attrs(const std::string& hex, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + hex;
  return s;
}

// The parts of the screen that never change: frame, dividers and fixed texts.
// Columns 24 to 66 of a channel row.
std::string ChannelRow(const std::string& freq10, const std::string& label16,
                       const std::string& marks13) {
  // The widths add up to 10 + 2 + 1 + 16 + 1 + 13 = 43 columns. The label sits in a cell of 18,
  // columns 36 to 53, with a blank at either end.
  return freq10 + "  " + " " + label16 + " " + marks13;
}

// Holds for any bank and any memory file, but only for the colour attributes; a monochrome screen
// has others.
void ExpectFixedFrame() {
  EXPECT_EQ(RowText(1, 11, 70), "╔" + Repeat("═", 58) + "╗");
  EXPECT_EQ(RowText(3, 11, 70), "╠" + Repeat("═", 58) + "╣");
  EXPECT_EQ(RowText(7, 11, 70), "╟" + Repeat("─", 58) + "╢");
  EXPECT_EQ(RowText(22, 11, 70), "╚" + Repeat("═", 58) + "╝");
  // Rows 3 and 7 are left out because the dividers replace the side bars there.
  for (int row : {2, 4, 5, 6, 8, 9, 10, 11, 12, 16, 21}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowText(row, 11, 11), "║");
    EXPECT_EQ(RowText(row, 70, 70), "║");
  }
  EXPECT_EQ(RowText(2, 13, 34), "TAVREN Mobile Receiver");
  EXPECT_EQ(RowAttrs(2, 13, 13), "1B");
  EXPECT_EQ(RowText(2, 38, 43), "ZQ5270");
  EXPECT_EQ(RowAttrs(2, 38, 38), "1E");
  EXPECT_EQ(RowText(2, 47, 68), "Interface Software 1.0");
  EXPECT_EQ(RowAttrs(2, 68, 68), "1B");
  EXPECT_EQ(RowText(4, 14, 16), "ID:");
  EXPECT_EQ(RowText(4, 51, 59), "Priority:");
  EXPECT_EQ(RowText(8, 14, 18), "Bank:");
  EXPECT_EQ(RowText(10, 14, 45), "Channel    Frequency       Label");
  EXPECT_EQ(RowAttrs(10, 14, 14), "1E");
  for (int n = 1; n <= 10; ++n) {
    char num[3];
    std::snprintf(num, sizeof num, "%2d", n);
    EXPECT_EQ(RowText(11 + n, 17, 18), num);
    EXPECT_EQ(RowAttrs(11 + n, 17, 18), "1A 1A");
  }
  EXPECT_EQ(RowText(25, 23, 62), "zq5270 - free software for ZQ5270 owners");
  EXPECT_EQ(RowAttrs(25, 23, 23), "08");
  // The panel is cleared one column beyond the frame on each side, no further.
  EXPECT_EQ(RowAttrs(5, 9, 10), "07 1E");
  EXPECT_EQ(RowAttrs(5, 71, 72), "1E 07");
}

// The name is padded or cut to eight characters, which keeps the row at 80 columns. F7 shows the
// file name where the other keys have a command, in a cell of ten columns from 42 to 51, so a full
// name still has a blank on each side.
void ExpectNormalBar(const std::string& name) {
  std::string expected = std::string(10, ' ') + "F3 Recv    F5 Updt           F7 " +
                         (name + "        ").substr(0, 8) + "            F9 Send " +
                         std::string(10, ' ');
  EXPECT_EQ(RowText(24), expected);
  EXPECT_EQ(RowAttrs(24, 1, 1), "0F");
  EXPECT_EQ(RowAttrs(24, 11, 12), "5E 5E");
  EXPECT_EQ(RowAttrs(24, 13, 18), Attrs("1F", 6));
  EXPECT_EQ(RowAttrs(24, 22, 23), "5E 5E");
  EXPECT_EQ(RowAttrs(24, 24, 29), Attrs("1F", 6));
  EXPECT_EQ(RowAttrs(24, 40, 41), "5E 5E");
  EXPECT_EQ(RowAttrs(24, 42, 51), Attrs("4F", 10));
  EXPECT_EQ(RowAttrs(24, 63, 64), "5E 5E");
  EXPECT_EQ(RowAttrs(24, 65, 70), Attrs("1F", 6));
  EXPECT_EQ(RowAttrs(24, 80, 80), "0F");
}

void ExpectHintBar() {
  EXPECT_EQ(RowText(24),
            "     Active        Bank label        Lock out        Priority        "
            "Secure     ");
  // The first letter of each word stands out as the key to press together with Alt.
  for (int column : {6, 20, 38, 54, 70}) EXPECT_EQ(AttrAt(24, column), 0x5E) << column;
  for (int column : {1, 7, 11, 21, 39, 55, 71, 75, 80}) {
    // Columns 1 and 80 are blanks outside the words and have the attribute of the letters, which
    // on a blank shows only its background.
    EXPECT_EQ(AttrAt(24, column), column == 1 || column == 80 ? 0x5E : 0x5F) << column;
  }
}

TEST(MainScreen, FreshDirectoryShowsTheDefaults) {
  test::TestMachine m;
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  ExpectFixedFrame();
  // Stamp: blanks; priority channel 1 of bank 1.
  EXPECT_EQ(RowText(4, 19, 34), std::string(16, ' '));
  EXPECT_EQ(RowAttrs(4, 19, 34), Attrs("1F", 16));
  EXPECT_EQ(RowText(4, 62, 67), " 1, 1 ");
  EXPECT_EQ(RowAttrs(4, 62, 67), Attrs("3F", 6));
  // Bank cells: bank 1 enabled and current, the others neither.
  EXPECT_EQ(RowText(6, 17, 64), " 1    2    3    4    5    6    7    8    9    0 ");
  EXPECT_EQ(RowAttrs(6, 17, 19), Attrs("4F", 3));
  // The cell of bank k starts at column 5k + 12: 22 for bank 2 and 62 for bank 10.
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(RowAttrs(6, 5 * k + 12, 5 * k + 14), Attrs("17", 3));
  EXPECT_EQ(RowText(8, 20, 41), " 1" + std::string(3, ' ') + "   BANK 1       " + " ");
  EXPECT_EQ(RowAttrs(8, 20, 21), "1A 1A");
  EXPECT_EQ(RowAttrs(8, 24, 41), Attrs("3F", 18));
  // Channel 1 is being edited: its frequency field shows the (blank) saved text.
  EXPECT_EQ(RowText(12, 16, 16), "P");
  EXPECT_EQ(RowText(12, 24, 66),
            ChannelRow(std::string(10, ' '), std::string(16, ' '), "  L/O        "));
  // The selected row has its own colours, 2F for the frequency and 6F for the label, against 1A
  // and 1F on the other rows. Being edited, it also shows blanks where the others show dashes.
  EXPECT_EQ(RowAttrs(12, 24, 33), Attrs("2F", 10));
  EXPECT_EQ(RowAttrs(12, 36, 53), Attrs("6F", 18));
  EXPECT_EQ(RowAttrs(12, 54, 60), Attrs("1E", 7));
  EXPECT_EQ(RowAttrs(12, 61, 66), Attrs("1C", 6));
  for (int row = 13; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowText(row, 16, 16), " ");
    EXPECT_EQ(RowText(row, 24, 66),
              ChannelRow(" -------- ", std::string(16, ' '), "  L/O        "));
    EXPECT_EQ(RowAttrs(row, 24, 33), Attrs("1A", 10));
    EXPECT_EQ(RowAttrs(row, 36, 53), Attrs("1F", 18));
  }
  ExpectNormalBar("DEFAULT");
  int row, column;
  test::CursorAt(row, column);
  EXPECT_EQ(row, 12);
  // The field starts at column 24 with a blank, so typing begins one column further on.
  EXPECT_EQ(column, 25);
}

TEST(MainScreen, SampleMemoryFile) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(0, 0, 1465200, "CALLING");
  // With both flags set the row shows L/O and SECURE; the next channel has only 0x40 and shows
  // SECURE alone.
  img.SetChannel(0, 3, 8510125, "TRUNK CONTROL 01", 0x10 | 0x40);
  img.SetChannel(0, 9, 290000, "TEN METRES", 0x40);
  img.SetLabel(100, "  HAM BANDS     ");
  img.SetPriority(0x14);
  img.SetStamp("05MAR24 14:07:09");
  // 0x0205 has bits 0, 2 and 9 set, and bit 0 stands for bank 1.
  img.SetMarks(mstest::kHeader, 0x0205);  // banks 1, 3 and 10
  m.WriteFile("DEFAULT.DAT", img.bytes);
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  ExpectFixedFrame();
  EXPECT_EQ(RowText(4, 19, 34), "05MAR24 14:07:09");
  EXPECT_EQ(RowText(4, 62, 67), " 1, 4 ");
  EXPECT_EQ(RowAttrs(6, 17, 19), Attrs("4F", 3));  // current and enabled
  EXPECT_EQ(RowAttrs(6, 22, 24), Attrs("17", 3));
  EXPECT_EQ(RowAttrs(6, 27, 29), Attrs("47", 3));  // enabled
  EXPECT_EQ(RowText(6, 62, 64), " 0 ");
  EXPECT_EQ(RowAttrs(6, 62, 64), Attrs("47", 3));
  EXPECT_EQ(RowText(8, 24, 41), "   HAM BANDS      ");
  // The edited channel shows the saved frequency text in its field.
  EXPECT_EQ(RowText(12, 24, 66),
            ChannelRow(" 146.5200 ", "CALLING         ", std::string(13, ' ')));
  EXPECT_EQ(RowText(12, 16, 16), " ");
  EXPECT_EQ(RowText(15, 16, 16), "P");
  EXPECT_EQ(RowText(15, 24, 66), ChannelRow(" 851.0125 ", "TRUNK CONTROL 01", "  L/O  SECURE"));
  EXPECT_EQ(RowText(21, 24, 66),
            ChannelRow("  29.0000 ", "TEN METRES      ", std::string(7, ' ') + "SECURE"));
  EXPECT_EQ(RowText(13, 24, 33), " -------- ");
}

TEST(MainScreen, ZeroByteLabelsAndTenthBank) {
  test::TestMachine m;
  mstest::Image img;
  img.SetChannel(9, 4, 1465200, "AB");
  // This overwrites the third label character and leaves the blanks after it in the record. The
  // text ends at the zero byte and is set to the right of its 16 columns, so 14 blanks come before
  // "AB".
  img.Rec(94)[8 + 2] = 0;  // "AB" then a zero byte
  img.SetFlags(95, 0x00);  // no frequency, whatever Freq holds
  img.SetFreq(95, 1465200);
  // 0xA is bank 10, shown as 0, and 5 is the channel on row 16.
  img.SetPriority(0xA5);
  m.WriteFile("DEFAULT.DAT", img.bytes);
  m.host.Ext(81);  // PgDn through to the tenth bank
  for (int i = 0; i < 8; ++i) m.host.Ext(81);
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  EXPECT_EQ(RowText(8, 20, 21), " 0");
  EXPECT_EQ(RowAttrs(6, 62, 64), Attrs("1F", 3));  // current, not enabled
  EXPECT_EQ(RowText(4, 62, 67), " 0, 5 ");
  EXPECT_EQ(RowText(16, 16, 16), "P");
  EXPECT_EQ(RowText(16, 36, 53), " " + std::string(14, ' ') + "AB ");
  EXPECT_EQ(RowText(17, 24, 33), " -------- ");
}

// The bar must change on the shift state alone, with no key pressed. Each Pause gives the waiting
// editor a turn to notice the new state before the next check runs.
TEST(MainScreen, BarFollowsTheAltKeyWhileTheEditorWaits) {
  test::TestMachine m;
  m.host.Then([] { ExpectNormalBar("DEFAULT"); });
  m.host.Then([] { pc::SetShiftFlags(pc::SHIFT_ALT); });
  m.host.Pause();
  m.host.Then([] { ExpectHintBar(); });
  m.host.Then([] { pc::SetShiftFlags(0); });
  m.host.Pause();
  m.host.Then([] { ExpectNormalBar("DEFAULT"); });
  m.host.Then([] { pc::SetShiftFlags(pc::SHIFT_ALT); });
  m.host.Pause();
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  ExpectHintBar();
  // Drawing the bar leaves the cursor and the colours where the editor had them.
  int row, column;
  test::CursorAt(row, column);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 25);
}

TEST(MainScreen, EightCharacterFileNameFillsItsCell) {
  test::TestMachine m;
  // The literal is split because a hex escape takes in all hex digits that follow it, and A to F
  // would join \x10. The name uses all eight bytes and so has no zero at its end; the bar must
  // stop by length.
  std::string cfg(
      "\x04\x10"
      "ABCDEFGH",
      10);
  m.WriteFile("ZQ5270.CFG", cfg);
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  EXPECT_EQ(RowText(24, 42, 51), " ABCDEFGH ");
}

// The switch reverses what the adapter suggests: /M gives monochrome on a colour adapter and
// colour on a monochrome one.
TEST(MainScreen, MonochromeFollowsTheAdapterAndTheSwitch) {
  struct Case {
    bool monochromeAdapter;
    const char* argument;
    const char* title;  // attribute of "ZQ5270", (14, 1)
  };
  const Case cases[] = {
      {false, nullptr, "1E"}, {false, "/M", "0F"}, {true, nullptr, "0F"}, {true, "/m", "1E"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument ? c.argument : "-");
    test::TestMachine m(c.monochromeAdapter);
    std::vector<std::string> args = {"C:\\ZQ5270.EXE"};
    if (c.argument) args.push_back(c.argument);
    ASSERT_EQ(m.Run(args), test::TestMachine::kWaiting);
    EXPECT_EQ(RowAttrs(2, 38, 38), c.title);
    EXPECT_EQ(RowText(2, 38, 43), "ZQ5270");
  }
}

// Divisor 11931 is the error tone, about 100 Hz from the timer's 1193182 Hz. Only entries whose
// first value is true are counted.
int ErrorTones(const test::FakeHost& host) {
  int n = 0;
  for (const auto& tone : host.tones) n += tone.first && tone.second == 11931;
  return n;
}

// The bar functions are called directly, without Run, so the rows hold nothing but what these
// calls write.
TEST(MainScreen, CommandLabelsBlinkAndMessagesOverwriteTheRow) {
  test::TestMachine m;
  zq::ShowCommandLabel(61, 8);
  EXPECT_EQ(RowText(24, 13, 18), " Recv ");
  // The 8 goes into the background half of the attribute, where it is the blink bit: 1F becomes
  // 9F.
  EXPECT_EQ(RowAttrs(24, 13, 18), Attrs("9F", 6));
  zq::ShowCommandLabel(61, 0);
  EXPECT_EQ(RowAttrs(24, 13, 18), Attrs("1F", 6));
  zq::ShowCommandLabel(65, 8);  // F7 has no label: nothing is written
  EXPECT_EQ(RowText(24, 1, 12), std::string(12, ' '));
  EXPECT_EQ(RowText(24, 19, 80), std::string(62, ' '));

  zq::ShowMessage(1);
  zq::ShowMessage(0);  // shorter: the longer text's tail stays until the next clear
  // The first message has 24 characters and the second 18, so the last six of the first remain.
  EXPECT_EQ(RowText(23, 12, 35), "Radio link failed!ponse!");
  EXPECT_EQ(RowAttrs(23, 12, 12), "0E");
  EXPECT_EQ(ErrorTones(m.host), 2);
  // A negative number clears the row and sounds no tone, so the count stays at 2.
  zq::ShowMessage(-1);
  EXPECT_EQ(RowText(23, 12, 55), std::string(44, ' '));
  EXPECT_EQ(ErrorTones(m.host), 2);
  zq::ShowMessage(4);  // no text, but the tone
  EXPECT_EQ(RowText(23, 12, 55), std::string(44, ' '));
  EXPECT_EQ(ErrorTones(m.host), 3);
}

}  // namespace
