// How DOS files meet the host's: the encoding of names, names that differ only in case,
// links, and what a replaced file keeps.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "support/machine.h"

namespace {

using test::TestMachine;
namespace fs = std::filesystem;

// Collects each match with its size. A result of 0 means an entry was filled in, and any other
// ends the search, so no match and an error both give an empty list.
std::vector<std::pair<std::string, uint32_t>> Found(const char* pattern) {
  std::vector<std::pair<std::string, uint32_t>> found;
  pc::DosFindData fd;
  for (int r = pc::DosFindFirst(pattern, 0, fd); r == 0; r = pc::DosFindNext(fd)) {
    found.emplace_back(fd.name, fd.size);
  }
  return found;
}

// Returns the start of a file as text, up to 64 bytes, so it suits short test files only. A failed
// open gives its code in angle brackets, -2 as "<-2>", which then shows in the failed comparison.
std::string ReadDos(const char* path) {
  int h = pc::DosOpen(path, pc::DOS_READ);
  if (h < 0) return "<" + std::to_string(h) + ">";
  char buf[64] = {};
  int n = pc::DosRead(h, buf, sizeof buf);
  pc::DosClose(h);
  return std::string(buf, size_t(n > 0 ? n : 0));
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  // Follows links, so it reports the mode of the file pointed at. A file that cannot be examined
  // gives 0.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A group this process may give its files other than the one they get, or -1.
gid_t OtherGroup() {
  // Root may assign any group, so 1 will do, or 2 when the process already has group 1.
  if (::geteuid() == 0) return ::getegid() == 1 ? 2 : 1;
  gid_t groups[64];
  int n = ::getgroups(64, groups);
  // If getgroups fails, n is -1, the loop does not run and the caller is told there is no other
  // group.
  for (int i = 0; i < n; ++i) {
    if (groups[i] != ::getegid()) return groups[i];
  }
  return gid_t(-1);
}

TEST(DosHostNames, CodePage437InTheProgramUtf8OnTheHost) {
  TestMachine m;
  m.WriteFile("\xc3\x84\xc3\x96.DAT", "x");  // ÄÖ.DAT
  m.WriteFile("\xc4.DAT", "latin-1");        // not UTF-8
  m.WriteFile("\xe6\x97\xa5.DAT", "cjk");    // a letter code page 437 lacks
  m.WriteFile("\xe2\x98\xba.DAT", "smile");  // the glyph of control code 1
  // Only the first of the four files is listed. The other three have no name a DOS program could
  // use, and they are left out rather than shown under a substitute.
  EXPECT_EQ(Found("C:\\*.DAT"),
            (std::vector<std::pair<std::string, uint32_t>>{{"\x8e\x99.DAT", 1}}));
  EXPECT_EQ(ReadDos("C:\\\x8e\x99.DAT"), "x");

  int h = pc::DosCreate("C:\\\x82\x81.DAT", 0);  // typed é and ü
  // DOS reserves handles 0 to 4 for the standard devices, so a file gets 5 or higher.
  ASSERT_GE(h, 5);
  pc::DosClose(h);
  EXPECT_TRUE(m.FileExists("\xc3\xa9\xc3\xbc.DAT"));
  EXPECT_EQ(pc::DosHostPath("C:\\\x82\x81.DAT"), m.dir + "/\xc3\xa9\xc3\xbc.DAT");
}

TEST(DosFind, NamesThatDifferOnlyInCaseAreOneStandingForTheFileOpeningGives) {
  const std::vector<std::vector<std::string>> cases = {{"DEFAULT.DAT", "default.dat"},
                                                       {"default.dat", "DEFAULT.DAT"},
                                                       {"Default.dat", "default.dat"}};
  for (const auto& names : cases) {
    TestMachine m;
    // The files are 1 and 2 bytes long in the order written, so a size tells which of them is
    // meant.
    for (size_t i = 0; i < names.size(); ++i) m.WriteFile(names[i], std::string(i + 1, 'x'));
    auto found = Found("C:\\*.DAT");
    ASSERT_EQ(found.size(), 1u) << names[0];
    EXPECT_EQ(found[0].first, "DEFAULT.DAT");
    // Which file wins is left open. The rule is that searching and opening agree, or a program
    // would check the size of one file and read the other.
    EXPECT_EQ(found[0].second, ReadDos("C:\\DEFAULT.DAT").size()) << names[0];
  }
}

TEST(DosFiles, ALinkStandsForTheFileItPointsAtAndStaysALink) {
  TestMachine m;
  std::string elsewhere = m.tempDir + "/real.dat";
  std::ofstream(elsewhere) << "abc";
  ::chmod(elsewhere.c_str(), 0640);
  fs::create_symlink(elsewhere, m.dir + "/LINKED.DAT");
  // The size 3 belongs to the target; a link's own size would be the length of the path it holds.
  EXPECT_EQ(Found("C:\\*.DAT"), (std::vector<std::pair<std::string, uint32_t>>{{"LINKED.DAT", 3}}));
  EXPECT_EQ(ReadDos("C:\\LINKED.DAT"), "abc");

  m.WriteFile("LINKED.TMP", "new");
  // Renaming onto a link puts the new content in the file it points at, with that file's mode, and
  // leaves the link standing.
  EXPECT_EQ(pc::DosRename("C:\\LINKED.TMP", "C:\\LINKED.DAT"), 0);
  EXPECT_TRUE(fs::is_symlink(m.dir + "/LINKED.DAT"));
  EXPECT_EQ(ReadDos("C:\\LINKED.DAT"), "new");
  EXPECT_EQ(ModeOf(elsewhere), 0640u);
  EXPECT_FALSE(m.FileExists("LINKED.TMP"));
  size_t beside = 0;  // no scratch file left beside the target
  for (const auto& e : fs::directory_iterator(m.tempDir)) beside += e.exists();
  EXPECT_EQ(beside, 1u);
}

TEST(DosFiles, AReplacedFileKeepsItsModeAndGroup) {
  TestMachine m;
  m.WriteFile("A.DAT", "old");
  std::string path = m.dir + "/A.DAT";
  ::chmod(path.c_str(), 0600);
  gid_t group = OtherGroup();
  if (group != gid_t(-1)) {
    // An owner of -1 leaves the owner unchanged, so only the group is set.
    ASSERT_EQ(::chown(path.c_str(), uid_t(-1), group), 0);
  }
  int h = pc::DosCreate("C:\\A.TMP", 0);
  ASSERT_GE(h, 5);
  pc::DosWrite(h, "new", 3);
  pc::DosClose(h);
  // The temporary file was created with a mode and group of its own, so the old file's have to be
  // carried over to the new content.
  EXPECT_EQ(pc::DosRename("C:\\A.TMP", "C:\\A.DAT"), 0);
  EXPECT_EQ(m.ReadFile("A.DAT"), "new");
  EXPECT_EQ(ModeOf(path), 0600u);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  if (group != gid_t(-1)) {
    EXPECT_EQ(st.st_gid, group);
  }
}

TEST(DosFiles, CreateNewTakesNoNameThatExistsAndFollowsNoLink) {
  TestMachine m;
  m.WriteFile("x.sav", "mine");
  // The existing name is in lower case, yet it blocks the upper-case one, since DOS names ignore
  // case.
  EXPECT_EQ(pc::DosCreateNew("C:\\X.SAV", 0), -pc::DOSERR_FILE_EXISTS);
  EXPECT_EQ(m.ReadFile("x.sav"), "mine");

  // Links someone placed in the shared temporary folder.
  std::string victim = m.dir + "/victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, m.tempDir + "/V.SAV");
  // This link leads to a file that does not exist. An ordinary create would follow it and make
  // that file, so the link itself must count as a taken name.
  fs::create_symlink(m.dir + "/nothing-yet", m.tempDir + "/D.SAV");
  EXPECT_EQ(pc::DosCreateNew("T:\\V.SAV", 0), -pc::DOSERR_FILE_EXISTS);
  EXPECT_EQ(pc::DosCreateNew("T:\\D.SAV", 0), -pc::DOSERR_FILE_EXISTS);
  EXPECT_EQ(m.ReadFile("victim"), "keep");
  EXPECT_FALSE(m.FileExists("nothing-yet"));

  int h = pc::DosCreateNew("T:\\N.SAV", 0);
  ASSERT_GE(h, 5);
  pc::DosClose(h);
  EXPECT_EQ(ModeOf(m.tempDir + "/N.SAV"), 0600u);  // the folder is shared
}

}  // namespace
