/*
 * Checks the DOS layer over host files, together with the clock and keyboard services. File tests
 * put files in the machine's C: directory under host names and then reach them by DOS path, or the
 * other way round. Calls that can fail return a negative DOS error code, so the tests look at the
 * sign or at the exact code. The clock and keyboard tests depend on call order, because a reading
 * uses up the midnight flag and a key press is taken in one or two reads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "support/machine.h"

namespace {

using test::TestMachine;

TEST(DosNames, ValidAndInvalid) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"FIELD.DAT", true},  {"field.dat", true},    {"A", true},
               {"12345678.ABC", true}, {"123456789.DAT", false}, {"A.ABCD", false},
               {".DAT", false},       {"A.", false},          {"A B.DAT", false},
               {"A*.DAT", false},     {"..", false},          {"A.B.C", false}};
  for (const Case& c : cases) EXPECT_EQ(pc::IsValidDosName(c.name), c.valid) << c.name;
}

TEST(DosFiles, CaseInsensitiveOpenAndUpperCaseCreate) {
  TestMachine m;
  m.WriteFile("field.dat", "abc");
  int h = pc::DosOpen("C:\\FIELD.DAT", pc::DOS_READ);
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::DosFileLength(h), 3);
  // Zeroed and larger than the file, so the three bytes read end up as a terminated string.
  char buf[8] = {};
  EXPECT_EQ(pc::DosRead(h, buf, 8), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(pc::DosClose(h), 0);

  h = pc::DosCreate("C:\\new.dat", 0);
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::DosWrite(h, "xy", 2), 2);
  pc::DosClose(h);
  EXPECT_EQ(m.ReadFile("NEW.DAT"), "xy");
}

TEST(DosFiles, NamesThatCannotReachOutsideTheDrive) {
  TestMachine m;
  // In turn a parent directory, a subdirectory, another drive, a host separator, a name of eleven
  // characters and no name at all. Both creating and opening must refuse them.
  for (const char* p : {"C:\\..\\X.DAT", "C:\\SUB\\X.DAT", "D:\\X.DAT", "C:\\X/Y.DAT",
                        "C:\\TOOLONGNAME.DAT", "C:\\"}) {
    EXPECT_LT(pc::DosCreate(p, 0), 0) << p;
    EXPECT_LT(pc::DosOpen(p, pc::DOS_READ), 0) << p;
  }
  // A file whose host name is not an 8.3 name is invisible.
  m.WriteFile("long-name.dat", "x");
  pc::DosFindData fd;
  EXPECT_LT(pc::DosFindFirst("C:\\*.DAT", 0, fd), 0);
}

TEST(DosFind, PatternAttributeAndSize) {
  TestMachine m;
  m.WriteFile("AIR.DAT", std::string(2886, 'x'));
  m.WriteFile("b.dat", "");
  m.WriteFile("C.TXT", "x");
  // Its name fits the pattern, but with attribute 0 only plain files are found.
  std::filesystem::create_directory(m.dir + "/D.DAT");
  std::map<std::string, uint32_t> found;
  pc::DosFindData fd;
  for (int r = pc::DosFindFirst("C:\\*.DAT", 0, fd); r == 0; r = pc::DosFindNext(fd)) {
    found[fd.name] = fd.size;
  }
  // The lower-case file is reported in upper case. A map is used because the order of the matches
  // is not part of the test.
  EXPECT_EQ(found, (std::map<std::string, uint32_t>{{"AIR.DAT", 2886}, {"B.DAT", 0}}));
}

TEST(DosFind, SizeBeyond32BitsDoesNotWrapToASmallOne) {
  TestMachine m;
  m.WriteFile("BIG.DAT", "");
  // Cut to 32 bits this size would be 2886, exactly that of a memory file. The search must report
  // the largest value instead.
  std::filesystem::resize_file(m.dir + "/BIG.DAT", (uint64_t(1) << 32) + 2886);  // sparse
  pc::DosFindData fd;
  ASSERT_EQ(pc::DosFindFirst("C:\\*.DAT", 0, fd), 0);
  EXPECT_EQ(fd.size, 0xFFFFFFFFu);
}

TEST(DosFiles, ReadOnlyFileIsNotDeleted) {
  TestMachine m;
  m.WriteFile("RO.DAT", "x");
  std::filesystem::permissions(m.dir + "/RO.DAT", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read);
  // The host lets a file be removed when its folder is writable, whatever the file's own mode, so
  // the DOS layer has to check the mode itself.
  EXPECT_EQ(pc::DosDelete("C:\\RO.DAT"), -pc::DOSERR_ACCESS_DENIED);
  EXPECT_TRUE(m.FileExists("RO.DAT"));
}

TEST(DosFiles, RenameReplacesAndDeleteRemoves) {
  TestMachine m;
  m.WriteFile("A.TMP", "new");
  m.WriteFile("A.DAT", "old");
  EXPECT_EQ(pc::DosRename("C:\\A.TMP", "C:\\A.DAT"), 0);
  EXPECT_EQ(m.ReadFile("A.DAT"), "new");
  EXPECT_FALSE(m.FileExists("A.TMP"));
  EXPECT_EQ(pc::DosDelete("C:\\a.dat"), 0);
  EXPECT_FALSE(m.FileExists("A.DAT"));
  // The second delete of the same name gives the exact code for a missing file.
  EXPECT_EQ(pc::DosDelete("C:\\a.dat"), -pc::DOSERR_FILE_NOT_FOUND);
}

TEST(Clock, TicksAndMidnightFlag) {
  TestMachine m;
  // Starts the clock one second before midnight. At about 18.2 ticks a second some 18 ticks of the
  // day are left, within the 20 allowed below.
  m.host.start.hour = 23;
  m.host.start.minute = 59;
  m.host.start.second = 59;
  m.host.micros = 0;
  uint16_t hi, lo;
  uint8_t midnight;
  pc::BiosReadTicks(hi, lo, midnight);
  EXPECT_EQ(midnight, 0);
  EXPECT_GT((uint32_t(hi) << 16) | lo, pc::kTicksPerDay - 20);
  // Two seconds later it is one second past midnight, so the count has started again and stands
  // near 18, under the limit of 40.
  m.host.Advance(2'000'000);
  pc::BiosReadTicks(hi, lo, midnight);
  EXPECT_EQ(midnight, 1);
  EXPECT_LT((uint32_t(hi) << 16) | lo, 40u);
  pc::BiosReadTicks(hi, lo, midnight);
  EXPECT_EQ(midnight, 0);  // reported on one reading only
}

TEST(Keyboard, ExtendedKeyReadsAsZeroThenScan) {
  TestMachine m;
  pc::PushKey(0, 59);
  pc::PushKey('a', 30);
  EXPECT_TRUE(pc::DosKeyAvailable());
  EXPECT_EQ(pc::DosReadKey(), 0);
  // Half of the first key is still waiting, so a key must be reported as available between the two
  // reads.
  EXPECT_TRUE(pc::DosKeyAvailable());
  EXPECT_EQ(pc::DosReadKey(), 59);
  EXPECT_EQ(pc::DosReadKey(), 'a');
  // An ordinary key takes one read, so its scan code 30 is not delivered.
  EXPECT_FALSE(pc::DosKeyAvailable());
}

}  // namespace
