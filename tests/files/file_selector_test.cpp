// The F7 panel, run directly on a powered-on machine.
#include "files/file_selector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "files/catalogue.h"
#include "files_fixture.h"

namespace {

using filestest::ImageBytes;
using filestest::Name8;

// Runs zq::FileSelector against queued keys and checks its screen step by step. Files and Numbered
// write the memory files, keys and Snap calls are queued in the order they should happen, and Run
// then plays the queue. Each Snap becomes a Shot at its place among the keys, so the shots are
// there to check once Run has returned. The queue must end with a key that closes the panel: Esc,
// F7, or Enter on a name it accepts.
enum : uint8_t {
  kF2 = 60,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kIns = 82,
  kDel = 83
};
// Both have the same background and differ in the low four bits, the colour of the text.
constexpr uint8_t kNormal = 0x70, kHighlighted = 0x7F;

// The window's ten rows while the selector waits: names and the attribute of each.
struct Shot {
  // Eight characters from each of screen rows 13 to 22, with their blanks.
  std::vector<std::string> rows;
  // Taken from the first column of each name alone.
  std::vector<uint8_t> attrs;
  std::string field;  // row 24, columns 43..50
  // Row 23, columns 12 to 55, which makes 44 characters; blank when there is no message.
  std::string message;
  // The host's running total, not the bells since the last shot.
  int bells;
  int cursorColumn;
  // The highlight is an index into the catalogue, highlightRow its row in the window from 0 to 9.
  // They differ once the list has scrolled.
  int highlight, highlightRow;
};

class FileSelectorTest : public ::testing::Test {
 protected:
  void Files(const std::vector<std::string>& names) {
    for (const std::string& n : names) m.WriteFile(n + ".DAT", ImageBytes().str());
  }
  void Numbered(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      // Two digits make the names sort in number order. The remainder keeps them at two, so a
      // count above 100 would write the same files again.
      std::snprintf(name, sizeof name, "F%02d", i % 100);
      Files({name});
    }
  }
  // Queues the picture and takes nothing yet; the function runs inside Run, when the keys before
  // it have been used.
  void Snap() {
    m.host.Then([this] {
      Shot s;
      for (int r = 13; r <= 22; ++r) {
        s.rows.push_back(test::RowText(r, 42, 49));
        s.attrs.push_back(test::AttrAt(r, 42));
      }
      s.field = test::RowText(24, 43, 50);
      s.message = test::RowText(23, 12, 55);
      s.bells = m.host.bells();
      int row;
      // The row is needed by the call but not kept.
      test::CursorAt(row, s.cursorColumn);
      s.highlight = zq::FileCatalogue.highlight;
      s.highlightRow = zq::FileCatalogue.highlightRow;
      shots.push_back(s);
    });
  }
  int Run() { return zq::FileSelector(); }
  // Rows shown as names, with "*" after the highlighted one.
  static std::string Window(const Shot& s) {
    std::string out;
    for (size_t i = 0; i < s.rows.size(); ++i) {
      std::string n = s.rows[i];
      while (!n.empty() && n.back() == ' ') n.pop_back();
      // Rows without a name are left out as long as they look normal. A highlight on an empty row
      // would still show, as a lone "*".
      if (n.empty() && s.attrs[i] == kNormal) continue;
      out += n + (s.attrs[i] == kHighlighted ? "*" : "") + " ";
    }
    return out;
  }

  test::TestMachine m;
  std::vector<Shot> shots;
};

// BAD.DAT is one byte too short and must not appear. F7 closes the panel just as Esc does, with 0
// and the name unchanged.
TEST_F(FileSelectorTest, ListsImageFilesSortedWithTheCurrentOneHighlighted) {
  Files({"FIELD", "2NDSET", "AIR"});
  m.WriteFile("BAD.DAT", std::string(2885, '\0'));
  filestest::SetProgram("FIELD");
  Snap();
  m.host.Ext(kF7);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(Window(shots[0]), "2NDSET AIR FIELD* ");
  EXPECT_EQ(shots[0].field, "FIELD   ");
  EXPECT_EQ(shots[0].cursorColumn, 43);
  EXPECT_EQ(zq::ConfigChanged, 0);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("FIELD\0\0\0", 8));
}

TEST_F(FileSelectorTest, UpScrollsAtTheTopRow) {
  Numbered(15);
  filestest::SetProgram("F14");  // highlight 14 on row 9: entries 5..14 shown
  // From index 14 on row 9, nine steps reach index 5 on row 0 without scrolling; the tenth has to
  // scroll.
  for (int i = 0; i < 9; ++i) m.host.Ext(kUp);
  Snap();  // highlight 5 on row 0
  m.host.Ext(kUp);
  Snap();
  m.host.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(Window(shots[0]), "F05* F06 F07 F08 F09 F10 F11 F12 F13 F14 ");
  EXPECT_EQ(Window(shots[1]), "F04* F05 F06 F07 F08 F09 F10 F11 F12 F13 ");
  EXPECT_EQ(shots[1].highlight, 4);
  EXPECT_EQ(shots[1].highlightRow, 0);
  EXPECT_EQ(shots[1].bells, 0);
}

// F09 already stands on the bottom row, so each Down moves the list by one until F11, the last of
// the 12. The third Down finds nothing further and beeps.
TEST_F(FileSelectorTest, DownScrollsAtTheBottomRowAndBeepsAtTheEnds) {
  Numbered(12);
  filestest::SetProgram("F09");
  Snap();
  m.host.Ext(kDown);
  Snap();
  m.host.Ext(kDown);
  m.host.Ext(kDown);  // last entry: beep
  Snap();
  m.host.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(Window(shots[0]), "F00 F01 F02 F03 F04 F05 F06 F07 F08 F09* ");
  EXPECT_EQ(Window(shots[1]), "F01 F02 F03 F04 F05 F06 F07 F08 F09 F10* ");
  EXPECT_EQ(Window(shots[2]), "F02 F03 F04 F05 F06 F07 F08 F09 F10 F11* ");
  EXPECT_EQ(shots[1].bells, 0);
  EXPECT_EQ(shots[2].bells, 1);
}

TEST_F(FileSelectorTest, UpAtTheFirstEntryBeepsAndEnterThenTakesTheHighlightedName) {
  Files({"AAA", "BBB", "CCC"});
  filestest::SetProgram("AAA");
  // The failed move still leaves name mode, so after Down the Enter takes BBB and not the typed
  // AAA.
  m.host.Ext(kUp);  // beeps, but list mode all the same
  Snap();
  m.host.Ext(kDown);
  m.host.Keys("\r");
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(shots[0].bells, 1);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("BBB\0\0\0\0\0", 8));
  EXPECT_EQ(zq::ConfigChanged, 1);
}

// Typing overwrites: DEFAULT becomes ABFAULT with the cursor two columns on, at 45. Ins at the
// start pushes in a blank. Two Dels take that blank and the A away, leaving BFAULT; x makes it
// XFAULT, and Backspace removes the X, which leaves FAULT with the cursor back at 43.
TEST_F(FileSelectorTest, NameFieldEditing) {
  filestest::SetProgram("DEFAULT");
  m.host.Keys("ab");
  Snap();
  m.host.Ext(kEnd);
  m.host.Ext(kHome);
  m.host.Ext(kIns);
  Snap();
  m.host.Ext(kDel);
  m.host.Ext(kDel);
  m.host.Keys("x\b");
  Snap();
  m.host.Keys("\r");
  EXPECT_EQ(Run(), 2);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].field, "ABFAULT ");
  EXPECT_EQ(shots[0].cursorColumn, 45);
  EXPECT_EQ(shots[1].field, " ABFAULT");
  EXPECT_EQ(shots[1].cursorColumn, 43);
  EXPECT_EQ(shots[2].field, "FAULT   ");
  EXPECT_EQ(shots[2].cursorColumn, 43);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("FAULT\0\0\0", 8));
}

TEST_F(FileSelectorTest, CharactersThatCannotStandInAFileNameAreRefused) {
  filestest::SetProgram("");
  // Nineteen characters, two of them control codes, so one bell for each is expected. The quote
  // and backslash are escaped for C++ and count once.
  m.host.Keys("..\\/:*?\"<>|+,;=[]\x01\x1f");
  Snap();
  m.host.Keys("A-B");
  m.host.Keys("\r");
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(shots[0].field, "        ");
  EXPECT_EQ(shots[0].bells, 19);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("A-B\0\0\0\0\0", 8));
}

TEST_F(FileSelectorTest, ANameNoMemoryFileCanHaveIsRefusedAndTheCurrentFileStays) {
  struct Case {
    const char* what;
    // Pairs of character and scan code; an extended key has the character 0.
    std::vector<std::pair<uint8_t, uint8_t>> keys;
    const char* message;
  };
  const char* kName = "Not a usable file name";
  const std::vector<Case> cases = {
      {"a blank inside", {{'A', 0}, {' ', 0}, {'B', 0}}, kName},
      {"a leading blank from Ins", {{0, kIns}}, kName},
      {"all blanks", {{0, kDel}, {0, kDel}, {0, kDel}}, kName},
      {"emptied list, blank typed name", {{' ', 0}, {' ', 0}, {' ', 0}, {0, kDown}}, kName},
      {"a file that is no memory file",
       {{'N', 0}, {'O', 0}, {'T', 0}, {'E', 0}},
       "Not a memory file     "},
  };
  // A file by that name exists but is not the size of an image, so it is neither listed nor
  // accepted when typed. The catalogue stays empty in this test.
  m.WriteFile("NOTE.DAT", "some text");
  for (const Case& c : cases) {
    filestest::SetProgram("AAA");
    for (auto [ascii, scan] : c.keys) m.host.Key(ascii, scan);
    m.host.Keys("\r");
    Snap();
    m.host.Key(0, kRight);  // any key takes the refusal away
    Snap();
    m.host.Keys("\x1b");
    // The pictures queued above have not been taken yet; this drops those of the case before.
    shots.clear();
    // The total runs on from case to case, so it is noted before the run and subtracted below.
    int bells = m.host.bells();
    EXPECT_EQ(Run(), 0) << c.what;
    ASSERT_EQ(shots.size(), 2u) << c.what;
    EXPECT_EQ(shots[0].message.substr(0, 22), c.message) << c.what;
    // The refusal beeps once. The case that ends in Down has a second bell, because there is no
    // list to move in.
    EXPECT_EQ(shots[0].bells - bells, 1 + (c.keys.back().second == kDown)) << c.what;
    EXPECT_EQ(shots[1].message, std::string(44, ' ')) << c.what;
    EXPECT_EQ(Name8(zq::Config.FileName), std::string("AAA\0\0\0\0\0", 8)) << c.what;
    EXPECT_EQ(zq::ConfigChanged, 0) << c.what;
  }
}

TEST_F(FileSelectorTest, EmptyCatalogueOpensNoWindowAndListKeysBeep) {
  filestest::SetProgram("DEFAULT");
  const std::string before = test::ScreenText();
  m.host.Ext(kF6);
  m.host.Ext(kF8);
  m.host.Ext(kUp);
  m.host.Ext(kDown);
  m.host.Ext(kF2);
  m.host.Ext(kPgUp);
  Snap();
  m.host.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  // One bell for each of the six keys.
  EXPECT_EQ(shots[0].bells, 6);
  // A row is 80 columns and a separator, so this compares 23 rows and stops short of row 24, which
  // holds the name field.
  EXPECT_EQ(test::ScreenText().substr(0, 81 * 23), before.substr(0, 81 * 23));
  EXPECT_EQ(m.host.printed, "");
}

TEST_F(FileSelectorTest, DeleteQuestionAnsweredOtherwiseDeletesNothing) {
  Files({"AAA", "BBB"});
  filestest::SetProgram("AAA");
  m.host.Ext(kF6);
  // It answers the question as a no and must not delete.
  m.host.Ext(kDown);  // an extended key at the question
  m.host.Ext(kF6);
  m.host.Keys("n");
  m.host.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(m.FileExists("AAA.DAT"));
  EXPECT_TRUE(m.FileExists("BBB.DAT"));
}

// After Down (list mode, BBB highlighted) one more key; Enter then shows which mode it
// left: the typed name (edited or not) in name mode, the highlighted name in list mode.
TEST_F(FileSelectorTest, WhichKeysGoBackToNameMode) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // (ascii, scan) after the Down
    // The name Enter is expected to take; null where Enter is refused and the name stays AAA.
    const char* chosen;
    bool cursorShown;
  };
  // The cursor keeps its place in the name while the list is in use: after Right and Down,
  // Backspace removes the first A, which leaves AA. At the start of the field it has nothing to
  // remove and list mode stays.
  const std::vector<Case> cases = {
      {"Home", {{0, kHome}}, "AAA", true},
      {"Left", {{0, kLeft}}, "AAA", true},
      {"Right", {{0, kRight}}, "AAA", true},
      {"End", {{0, kEnd}}, "AAA", true},
      {"Ins", {{0, kIns}}, nullptr, true},  // " AAA": refused, Esc leaves
      {"Del", {{0, kDel}}, "AA", true},
      {"a letter", {{'z', 0}}, "ZAA", true},
      {"Backspace away from 0", {{0, kRight}, {0, kDown}, {8, 0}}, "AA", true},
      {"Backspace at 0", {{8, 0}}, "BBB", false},
      {"a refused character", {{'*', 0}}, "BBB", false},
      {"F2", {{0, kF2}}, "BBB", false},
      {"PgUp", {{0, kPgUp}}, "BBB", false},
      {"F8", {{0, kF8}}, "BBB", false},
      {"F6 answered N", {{0, kF6}, {'n', 0}}, "BBB", false},
  };
  // Written once for the whole table, since no case deletes a file.
  Files({"AAA", "BBB", "CCC"});
  for (const Case& c : cases) {
    filestest::SetProgram("AAA");
    m.host.Ext(kDown);
    for (auto [ascii, scan] : c.keys) m.host.Key(ascii, scan);
    // Starts as the opposite of what is expected, so the check fails if the function below never
    // runs.
    bool shown = !c.cursorShown;
    // Queued between the case's keys and Enter, so it sees the mode those keys left. The reference
    // is good because Run plays the queue within this same pass of the loop.
    m.host.Then([&shown] { shown = zq::CursorVisible() != 0; });
    m.host.Keys(c.chosen ? "\r" : "\r\x1b");
    EXPECT_EQ(Run(), c.chosen ? 2 : 0) << c.what;
    EXPECT_EQ(shown, c.cursorShown) << c.what;
    std::string want(c.chosen ? c.chosen : "AAA");
    // The stored name is 8 bytes, filled up with zeros.
    want.resize(8, '\0');
    EXPECT_EQ(Name8(zq::Config.FileName), want) << c.what;
  }
}

}  // namespace
