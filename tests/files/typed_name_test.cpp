// The selector's 8-character name field.
#include "files/typed_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files_fixture.h"

namespace {

// Copies exactly eight characters, so the literal must have at least that many. The terminator
// goes in a ninth place.
zq::TypedName Name(const char* eight, int position) {
  zq::TypedName n;
  std::memcpy(n.text, eight, 8);
  n.text[8] = 0;
  n.position = position;
  return n;
}

TEST(TypedName, EditingOperations) {
  struct Case {
    const char* before;
    int position;
    void (*op)(zq::TypedName&);
    const char* after;
    int positionAfter;
  };
  // The field stays eight long: an insert pushes the last character out and a delete brings a
  // blank in at the end. Backspace at 3 removes the character at 2 and moves there; at 0 it does
  // nothing. EndOfName goes just past the last character that isn't blank, so "A B" gives 3, but
  // no further than 7.
  const Case cases[] = {
      {"ABCDEFGH", 0, zq::InsertNameBlank, " ABCDEFG", 0},
      {"ABCDEFGH", 7, zq::InsertNameBlank, "ABCDEFG ", 7},
      {"ABCDEFGH", 2, zq::DeleteNameChar, "ABDEFGH ", 2},
      {"ABCDEFGH", 7, zq::DeleteNameChar, "ABCDEFG ", 7},
      {"ABCDEFGH", 0, zq::BackspaceName, "ABCDEFGH", 0},
      {"ABCDEFGH", 3, zq::BackspaceName, "ABDEFGH ", 2},
      {"ABC     ", 0, zq::EndOfName, "ABC     ", 3},
      {"ABCDEFGH", 0, zq::EndOfName, "ABCDEFGH", 7},
      {"        ", 5, zq::EndOfName, "        ", 0},
      {"A B     ", 0, zq::EndOfName, "A B     ", 3},
  };
  for (const Case& c : cases) {
    zq::TypedName n = Name(c.before, c.position);
    c.op(n);
    EXPECT_EQ(std::string(n.text), c.after) << c.before << " at " << c.position;
    EXPECT_EQ(n.position, c.positionAfter) << c.before << " at " << c.position;
  }
}

// The letters a to g move the position from 0 to 7, where it stays. Then h, i and j each land in
// the last place, and J is what remains.
TEST(TypedName, TenLettersFillSevenPlacesThenOverwriteTheEighth) {
  zq::TypedName n = Name("        ", 0);
  for (char c : std::string("abcdefghij")) zq::StoreNameChar(n, uint8_t(c));
  EXPECT_EQ(std::string(n.text), "ABCDEFGJ");
  EXPECT_EQ(n.position, 7);
  // Only a..z change case.
  n = Name("        ", 0);
  for (uint8_t c : {uint8_t('1'), uint8_t('-'), uint8_t(0x84), uint8_t('z')})
    zq::StoreNameChar(n, c);
  EXPECT_EQ(std::string(n.text), "1-\x84Z    ");
}

TEST(TypedName, FromAndToTheConfigurationName) {
  test::TestMachine m;
  filestest::SetProgram("DEFAULT");
  // Left unset on purpose of the check: the call must fill in both text and position.
  zq::TypedName n;
  zq::TypedNameFromConfig(n);
  EXPECT_EQ(std::string(n.text), "DEFAULT ");
  EXPECT_EQ(n.position, 0);

  char fileName[8];
  // Blanks at the end become zero bytes, while the leading one and the one inside the name are
  // kept.
  zq::TypedNameToFileName(Name(" AB XY  ", 0), fileName);
  EXPECT_EQ(std::string(fileName, 8), std::string(" AB XY\0\0", 8));
  zq::TypedNameToFileName(Name("        ", 0), fileName);
  EXPECT_EQ(std::string(fileName, 8), std::string(8, '\0'));
  zq::TypedNameToFileName(Name("ABCDEFGH", 0), fileName);
  // A full name leaves no room for a terminator, so the length is given explicitly.
  EXPECT_EQ(std::string(fileName, 8), "ABCDEFGH");
}

TEST(TypedName, OnlyCharactersThatCanStandInADosNameAreAllowed) {
  for (uint8_t c : std::string("\\/:*?\"<>|.+,;=[]")) EXPECT_FALSE(zq::NameCharAllowed(c)) << c;
  for (int c = 0; c < 32; ++c) EXPECT_FALSE(zq::NameCharAllowed(uint8_t(c))) << c;
  EXPECT_FALSE(zq::NameCharAllowed(127));
  // Lower-case letters pass here because StoreNameChar turns them into capitals.
  for (uint8_t c : std::string(" AZaz09!#$%&'()-@^_`{}~")) EXPECT_TRUE(zq::NameCharAllowed(c)) << c;
  EXPECT_TRUE(zq::NameCharAllowed(0x80));
}

}  // namespace
