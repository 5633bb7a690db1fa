/*
 * Checks how start-up finds, reads or creates the configuration file, and how the exit writes it
 * back. Most tests call OpenConfig through Open, which turns a program exit into a status, then
 * look at the globals, the screen and the files. CloseConfig writes only when ConfigChanged is
 * set, so a test that edits Config must set the flag too if the edit is to reach the disk. The
 * settings are globals, so the cases start from a new or rebooted machine, and those where
 * start-up goes on close the file again.
 */
#include "memory/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "support/machine.h"

namespace {

using test::RowText;
using test::TestMachine;

// Negative, so it can't be mistaken for the statuses 0 and 1 that the tests expect.
constexpr int kWentOn = -1;

// Calls OpenConfig with the command line; kWentOn when start-up goes on, else the
// status the program ended with.
int Open(std::vector<std::string> args) {
  // The pointers lead into args, which is taken by value so that the strings are writable and
  // outlive the call. The null at the end is what a C program finds at argv[argc].
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  try {
    EXPECT_EQ(zq::OpenConfig(int(args.size()), argv.data()), 1);
    return kWentOn;
  } catch (const pc::ProgramExit& e) {
    return e.status;
  }
}

size_t FileCount(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.exists();
  return n;
}

// Split so that the D, E and F of the name don't join the hex escape before them. The length is
// given because the record ends in a zero byte, which would otherwise be lost.
const std::string kDefaultRecord(
    "\x04\x10"
    "DEFAULT\0",
    10);

// The option is accepted in any case and acts before the configuration file is created, so the
// directory stays empty and the screen blank.
TEST(OpenConfig, VersionOptionPrintsAndEndsWithoutFiles) {
  for (const char* option : {"/VER", "/ver", "/Ver"}) {
    TestMachine m;
    EXPECT_EQ(Open({"C:\\ZQ5270.EXE", option}), 0) << option;
    EXPECT_EQ(m.host.out, "#M101001\n") << option;
    EXPECT_EQ(FileCount(m.dir), 0u) << option;
    EXPECT_EQ(RowText(1, 1, 10), std::string(10, ' '));
  }
}

// Longer words that merely begin with an option don't count, nor does an option in second place.
// Start-up goes on in each case, and the file is created.
TEST(OpenConfig, OnlyTheWholeFirstArgumentCounts) {
  struct Case {
    std::vector<std::string> args;
    int mono;
  } cases[] = {
      {{"C:\\ZQ5270.EXE"}, 0},
      {{"C:\\ZQ5270.EXE", "/M"}, 1},
      {{"C:\\ZQ5270.EXE", "/m"}, 1},
      {{"C:\\ZQ5270.EXE", "/MONO"}, 0},
      {{"C:\\ZQ5270.EXE", "/VERSION"}, 0},
      {{"C:\\ZQ5270.EXE", "x", "/VER"}, 0},
      {{"C:\\ZQ5270.EXE", "x", "/M"}, 0},
  };
  for (Case& c : cases) {
    TestMachine m;
    std::string line = c.args.size() > 1 ? c.args[1] : "";
    EXPECT_EQ(Open(c.args), kWentOn) << line;
    EXPECT_EQ(zq::MonoSwitch, c.mono) << line;
    EXPECT_EQ(m.host.out, "") << line;
    EXPECT_TRUE(m.FileExists("ZQ5270.CFG")) << line;
    zq::CloseConfig();
  }
}

TEST(OpenConfig, MissingFileIsCreatedWithDefaultsAndFilledAtExit) {
  TestMachine m;
  ASSERT_EQ(Open({"C:\\ZQ5270.EXE"}), kWentOn);
  EXPECT_EQ(zq::ConfigChanged, 1);
  // Compares the raw bytes, so the first ten bytes of Config must match the file layout without
  // padding.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&zq::Config), 10), kDefaultRecord);
  EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), "");  // written back only at exit
  zq::CloseConfig();
  EXPECT_EQ(zq::ConfigWriteFailed, 0);
  EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), kDefaultRecord);
}

TEST(OpenConfig, TenByteFileIsReadAndWrittenBackOnlyWhenChanged) {
  TestMachine m;
  std::string record(
      "\x06\x21"
      "ABCDEFGH",
      10);
  // The lower-case name must be found as the same file, as DOS names ignore case.
  m.WriteFile("zq5270.cfg", record);
  ASSERT_EQ(Open({"C:\\ZQ5270.EXE"}), kWentOn);
  EXPECT_EQ(zq::ConfigChanged, 0);
  EXPECT_EQ(zq::Config.BaudCode, 6);
  EXPECT_EQ(zq::Config.PortFlags, 0x21);
  EXPECT_EQ(std::string(zq::Config.FileName, 8), "ABCDEFGH");
  // ConfigChanged stays 0, so CloseConfig must leave the old record on the disk. The second half
  // repeats the edit with the flag set.
  zq::Config.PortFlags = 0x01;  // a change in memory only
  zq::CloseConfig();
  EXPECT_EQ(m.ReadFile("zq5270.cfg"), record);

  m.Reboot();
  ASSERT_EQ(Open({"C:\\ZQ5270.EXE"}), kWentOn);
  zq::Config.PortFlags = 0x01;
  zq::ConfigChanged = 1;
  zq::CloseConfig();
  EXPECT_EQ(m.ReadFile("zq5270.cfg"), std::string("\x06\x01"
                                                  "ABCDEFGH",
                                                  10));
}

TEST(OpenConfig, WrongLengthStopsWithMessageAndLeavesTheFile) {
  // Nine and eleven are the lengths on either side of the valid ten.
  for (size_t size : {size_t(9), size_t(11), size_t(1)}) {
    TestMachine m;
    std::string bytes(size, '\x33');
    m.WriteFile("ZQ5270.CFG", bytes);
    EXPECT_EQ(Open({"C:\\ZQ5270.EXE"}), 1) << size;
    std::string text = "Improper configuration file:  C:\\ZQ5270.CFG";
    // One column more than the text is read, to show that nothing follows it.
    EXPECT_EQ(RowText(1, 1, int(text.size()) + 1), text + " ") << size;
    EXPECT_EQ(test::AttrAt(1, 1), 0x07);
    int r, c;
    test::CursorAt(r, c);
    EXPECT_EQ(r, 1);  // no line break
    EXPECT_EQ(c, int(text.size()) + 1);
    EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), bytes);
  }
}

// The configuration path is the program path with its extension changed to CFG. A name that is too
// short or empty falls back to \ZQ5270.EXE, in the root of the current drive.
TEST(OpenConfig, ProgramNameGivesThePaths) {
  struct Case {
    const char* argv0;
    const char* program;
    const char* config;
  } cases[] = {
      {"C:\\SCAN.EXE", "C:\\SCAN.EXE", "C:\\SCAN.CFG"},
      {"C:\\ZQ5270.EXE", "C:\\ZQ5270.EXE", "C:\\ZQ5270.CFG"},
      {"A.EX", "\\ZQ5270.EXE", "\\ZQ5270.CFG"},
      {"", "\\ZQ5270.EXE", "\\ZQ5270.CFG"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    ASSERT_EQ(Open({c.argv0}), kWentOn) << c.argv0;
    EXPECT_STREQ(zq::ProgramPath, c.program);
    EXPECT_STREQ(zq::ConfigPath, c.config);
    zq::CloseConfig();
    std::string name = std::string(c.config).substr(std::string(c.config).rfind('\\') + 1);
    EXPECT_EQ(m.ReadFile(name), kDefaultRecord) << c.argv0;
  }
}

TEST(OpenConfig, UnusableDirectoryIsReportedOnStandardError) {
  TestMachine m;
  pc::DosSetDrives("/sys", m.tempDir);  // nobody may create files there, root included
  EXPECT_EQ(Open({"C:\\ZQ5270.EXE"}), 1);
  // The report gives both the DOS path and the real path behind it.
  EXPECT_NE(m.host.err.find("C:\\ZQ5270.CFG"), std::string::npos) << m.host.err;
  EXPECT_NE(m.host.err.find("/sys/ZQ5270.CFG"), std::string::npos) << m.host.err;
  EXPECT_NE(m.host.err.find("access denied"), std::string::npos) << m.host.err;
  EXPECT_EQ(m.host.err.back(), '\n');
  EXPECT_EQ(m.host.out, "");
}

TEST(OpenConfig, ControlCharactersOfTheReportedPathBecomeQuestionMarks) {
  // A name no DOS file can have: the open fails and the path is reported. Escape must
  // not reach the terminal; the other codes are the code page's glyphs, in UTF-8.
  TestMachine m;
  EXPECT_EQ(Open({"C:\\\x1b[2J\x9b\xc2\x9b\xc5\x9b.EXE"}), 1);
  // In code page 437, 9B is the cent sign and C2 and C5 are line-drawing characters. Sent on as
  // they are, C2 9B would be UTF-8 for a control character, so each byte has to be converted on
  // its own.
  EXPECT_NE(m.host.err.find("C:\\?[2J\u00a2\u252c\u00a2\u253c\u00a2.CFG"), std::string::npos)
      << m.host.err;
}

TEST(OpenConfig, ANameNoFileCanHaveStartsOnTheDefaultFileAndKeepsTheEdits) {
  for (std::string name : {std::string("*", 1), std::string("../x", 4), std::string("\x1b[2J", 4),
                           std::string("", 0), std::string(" AB", 3), std::string("A B", 3)}) {
    TestMachine m;
    // Zero bytes fill the name up to the eight the record needs; a shorter file would be rejected
    // for its length.
    name.resize(8, '\0');
    m.WriteFile("ZQ5270.CFG", "\x04\x11" + name);
    m.host.Keys("146.52\r\r\x1b");
    EXPECT_EQ(m.Run(), 0) << name;
    const std::string image = m.ReadFile("DEFAULT.DAT");
    // 111 records of 26 bytes.
    ASSERT_EQ(image.size(), 2886u) << name;
    // The frequency of channel 1, low byte first: 0x00165B70 is 1465200.
    EXPECT_EQ(image.substr(4, 4), std::string("\x70\x5b\x16\x00", 4)) << name;  // 1465200
    // The rest of the configuration stays; the repaired name is written back.
    EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), std::string("\x04\x11"
                                                    "DEFAULT\0",
                                                    10))
        << name;
  }
}

TEST(CloseConfig, FailedWriteIsFlaggedAndKeptAsRecoveryCopy) {
  TestMachine m;
  ASSERT_EQ(Open({"C:\\ZQ5270.EXE"}), kWentOn);
  zq::Config.PortFlags = 0x11;
  // ConfigChanged is already 1, since the file was missing at the start, so CloseConfig does try
  // to write and fails on the lost handle.
  pc::ResetDos();  // the open file is lost under the program
  zq::CloseConfig();
  EXPECT_EQ(zq::ConfigWriteFailed, 1);
  EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), "");

  char where[256];
  ASSERT_EQ(zq::KeepConfigRecoveryCopy(where), 1);
  EXPECT_EQ(std::string(where), m.dir + "/ZQ5270.CFS");
  EXPECT_EQ(m.ReadFile("ZQ5270.CFS"), std::string("\x04\x11"
                                                  "DEFAULT\0",
                                                  10));

  // With drive C no longer writable, the copy must go to the temporary directory instead.
  pc::DosSetDrives("/sys", m.tempDir);
  ASSERT_EQ(zq::KeepConfigRecoveryCopy(where), 1);
  EXPECT_EQ(std::string(where), m.tempDir + "/ZQ5270.CFS");
  pc::DosSetDrives(m.dir, m.tempDir);
}

TEST(ResetConfig, ReturnsToLoadTimeState) {
  TestMachine m;
  // /M and the missing file set the switch and the changed flag, so the reset has something to
  // undo.
  ASSERT_EQ(Open({"C:\\ZQ5270.EXE", "/M"}), kWentOn);
  zq::CloseConfig();
  zq::ResetConfig();
  EXPECT_EQ(zq::MonoSwitch, 0);
  EXPECT_EQ(zq::ConfigChanged, 0);
  EXPECT_STREQ(zq::ProgramPath, "");
  EXPECT_EQ(zq::Config.BaudCode, 0);
  zq::CloseConfig();  // nothing open, nothing to write
  EXPECT_EQ(zq::ConfigWriteFailed, 0);
}

}  // namespace
