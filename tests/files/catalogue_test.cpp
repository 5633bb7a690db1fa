// The catalogue of memory files: which files it lists, in which order, and where the
// highlight starts.
#include "files/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "files_fixture.h"

namespace {

using filestest::SetProgram;

// Checks what zq::ScanCatalogue puts into the shared zq::FileCatalogue. A test makes a
// TestMachine, writes files through it and names the current file with SetProgram; the scan must
// come after these, since it reads both. Listed then copies the names out, stopping at 8
// characters because a name of full length has no terminator.
std::vector<std::string> Listed() {
  std::vector<std::string> names;
  for (int i = 0; i < zq::FileCatalogue.count; ++i) {
    names.emplace_back(zq::FileCatalogue.names[i], strnlen(zq::FileCatalogue.names[i], 8));
  }
  return names;
}

// The order is by character code: digits before letters, and AB before the longer ABC. The name of
// air.dat is listed in capitals.
TEST(Catalogue, ListsOnlyImageSizedDatFilesSorted) {
  test::TestMachine m;
  const std::string image(2886, 'x');
  m.WriteFile("FIELD.DAT", image);
  m.WriteFile("2NDSET.DAT", image);
  m.WriteFile("air.dat", image);  // matched without regard to case
  m.WriteFile("BAD.DAT", std::string(2885, 'x'));
  // This size equals 2886 in its low 16 bits, so a comparison done in 16 bits would wrongly accept
  // the file.
  m.WriteFile("BIG.DAT", std::string(2886 + 65536, 'x'));
  m.WriteFile("EMPTY.DAT", "");
  m.WriteFile("OTHER.TXT", image);
  m.WriteFile("TOOLONGNAME.DAT", image);  // not an 8.3 name: invisible
  m.WriteFile("ABC.DAT", image);
  m.WriteFile("AB.DAT", image);
  SetProgram("FIELD");
  zq::ScanCatalogue();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"2NDSET", "AB", "ABC", "AIR", "FIELD"}));
  EXPECT_EQ(zq::FileCatalogue.current, 4);
  EXPECT_EQ(zq::FileCatalogue.highlight, 4);
  EXPECT_EQ(zq::FileCatalogue.highlightRow, 4);
}

// DEFAULT is a prefix of DEFAULTS, so a comparison that stopped at the shorter name would confuse
// the two.
TEST(Catalogue, EightCharacterNamesAndTheCurrentFileCompareOverAllEightBytes) {
  test::TestMachine m;
  m.WriteFile("DEFAULT.DAT", std::string(2886, 0));
  m.WriteFile("DEFAULTS.DAT", std::string(2886, 0));
  SetProgram("DEFAULT");
  zq::ScanCatalogue();
  ASSERT_EQ(zq::FileCatalogue.count, 2);
  EXPECT_EQ(std::string(zq::FileCatalogue.names[1], 8), "DEFAULTS");
  // The unused eighth byte is zero, not a blank.
  EXPECT_EQ(std::string(zq::FileCatalogue.names[0], 8), std::string("DEFAULT\0", 8));
  EXPECT_EQ(zq::FileCatalogue.current, 0);

  SetProgram("DEFAULTS");
  zq::ScanCatalogue();
  EXPECT_EQ(zq::FileCatalogue.current, 1);
}

TEST(Catalogue, HighlightRowForTheCurrentFilesPosition) {
  struct Case {
    int position;  // of the current file among 20
    int row;
  };
  // With ten rows in the window the row is the position up to 9 and stays 9 from there: entry 15
  // stands on row 9, below entries 6 to 14.
  for (Case c : {Case{0, 0}, Case{4, 4}, Case{9, 9}, Case{15, 9}, Case{19, 9}}) {
    // A new machine for each position, so no case depends on the files of the one before.
    test::TestMachine m;
    for (int i = 0; i < 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.DAT", i);
      m.WriteFile(name, std::string(2886, 0));
    }
    char current[8];
    std::snprintf(current, sizeof current, "F%02d", c.position);
    SetProgram(current);
    zq::ScanCatalogue();
    EXPECT_EQ(zq::FileCatalogue.count, 20);
    EXPECT_EQ(zq::FileCatalogue.highlight, c.position) << c.position;
    EXPECT_EQ(zq::FileCatalogue.highlightRow, c.row) << c.position;
  }
}

TEST(Catalogue, CurrentFileNotListedOrNoFilesAtAll) {
  test::TestMachine m;
  SetProgram("NEWONE");
  zq::ScanCatalogue();
  EXPECT_EQ(zq::FileCatalogue.count, 0);
  // -1 means the current file is not listed; the highlight then falls back to the first entry.
  EXPECT_EQ(zq::FileCatalogue.current, -1);
  EXPECT_EQ(zq::FileCatalogue.highlight, 0);
  EXPECT_EQ(zq::FileCatalogue.highlightRow, 0);

  m.WriteFile("ZED.DAT", std::string(2886, 0));
  m.WriteFile("ALPHA.DAT", std::string(2886, 0));
  // The same catalogue is scanned again and must now show the files added since.
  zq::ScanCatalogue();
  EXPECT_EQ(zq::FileCatalogue.count, 2);
  EXPECT_EQ(zq::FileCatalogue.current, -1);
  EXPECT_EQ(zq::FileCatalogue.highlight, 0);
  EXPECT_EQ(zq::FileCatalogue.highlightRow, 0);
}

// Of 120 files 100 are kept. The test requires them to be sorted but does not say which hundred
// they are.
TEST(Catalogue, StopsAtOneHundredFiles) {
  test::TestMachine m;
  for (int i = 0; i < 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d.DAT", i);
    m.WriteFile(name, std::string(2886, 0));
  }
  SetProgram("M000");
  zq::ScanCatalogue();
  EXPECT_EQ(zq::FileCatalogue.count, 100);
  std::vector<std::string> names = Listed();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

}  // namespace
