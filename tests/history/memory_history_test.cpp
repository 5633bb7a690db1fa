// The store of versions: what is kept, what is not, and how many.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/files_fixture.h"
#include "history_fixture.h"
#include "pc/dos.h"

namespace {

using historytest::HistoryMachine;

std::string Memory(const std::string& label) {
  filestest::ImageBytes image;
  image.Flags(0, zq::FLAG_HAS_FREQ);
  image.Freq(0, 1465200);
  image.Label(0, label);
  return image.str();
}

TEST(MemoryHistory, KeepsEachNewContentOnceNamedByItsTime) {
  HistoryMachine m;
  EXPECT_TRUE(m.history.Keep("air.dat", Memory("ONE")));
  EXPECT_TRUE(m.history.Keep("AIR", Memory("ONE")));  // equal to the newest: not again
  m.host.Advance(61'000'000);
  EXPECT_TRUE(m.history.Keep("Air", Memory("TWO")));
  EXPECT_EQ(m.Ids("AIR"), (std::vector<std::string>{"20240305-140709", "20240305-140810"}));
  EXPECT_TRUE(m.Version("AIR", "20240305-140709") == Memory("ONE"));
  EXPECT_EQ(m.history.Names(), std::vector<std::string>{"AIR"});
  EXPECT_TRUE(std::filesystem::is_directory(m.dir + "/.history/AIR"));
  EXPECT_TRUE(m.reports.empty());
}

TEST(MemoryHistory, KeepsFiftyANameDroppingTheOldestAndOrdersASecondsVersionsByNumber) {
  HistoryMachine m;
  for (int i = 0; i < 53; ++i) m.history.Keep("AIR", Memory("V" + std::to_string(i)));
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 50u);
  EXPECT_EQ(ids.front(), "20240305-140709-4");  // the first three are gone
  EXPECT_EQ(ids[6], "20240305-140709-10");      // after -9, not after -1
  EXPECT_EQ(ids.back(), "20240305-140709-53");
  EXPECT_TRUE(m.Version("AIR", ids.back()) == Memory("V52"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.dir + "/.history/AIR"),
                          std::filesystem::directory_iterator()),
            50);
}

TEST(MemoryHistory, OnlyMemoryFilesOfTheDataFolderAreKept) {
  HistoryMachine m;
  m.WriteFile("AIR.DAT", Memory("AIR"));
  m.WriteFile("SHORT.DAT", "not a memory");
  m.WriteFile("ZQ5270.CFG", std::string(10, '\0'));
  for (const char* name : {"SHORT.DAT", "ZQ5270.CFG", "AIR.DAT"}) {
    pc::DosDelete((std::string("C:\\") + name).c_str());
  }
  std::ofstream(m.tempDir + "/AIR.DAT") << Memory("TEMP");
  pc::DosDelete("T:\\AIR.DAT");
  EXPECT_EQ(m.history.Names(), std::vector<std::string>{"AIR"});
  EXPECT_EQ(m.Ids("AIR").size(), 1u);
  EXPECT_TRUE(m.Version("AIR", m.Ids("AIR")[0]) == Memory("AIR"));
}

TEST(MemoryHistory, AMemoryBehindALinkOrNamedBeyondAsciiIsKeptToo) {
  HistoryMachine m;
  std::ofstream(m.tempDir + "/target.dat") << Memory("OLD");
  std::filesystem::create_symlink(m.tempDir + "/target.dat", m.dir + "/LINKED.DAT");
  m.WriteFile("NEW.$$$", Memory("NEW"));
  EXPECT_EQ(pc::DosRename("C:\\NEW.$$$", "C:\\LINKED.DAT"), 0);  // a save through the link
  EXPECT_EQ(pc::DosDelete("C:\\LINKED.DAT"), 0);                 // F6
  std::vector<std::string> ids = m.Ids("LINKED");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(m.Version("LINKED", ids[0]) == Memory("OLD"));
  EXPECT_TRUE(m.Version("LINKED", ids[1]) == Memory("NEW"));

  // Eight characters, nine bytes in UTF-8.
  m.WriteFile("M\u00dcNCHEN1.DAT", Memory("MUNICH"));
  EXPECT_EQ(pc::DosDelete("C:\\M\x9aNCHEN1.DAT"), 0);
  ids = m.Ids("M\u00dcNCHEN1");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(m.Version("M\u00dcNCHEN1", ids[0]) == Memory("MUNICH"));
  EXPECT_TRUE(m.reports.empty());
}

TEST(MemoryHistory, AVersionThatCannotBeKeptIsReportedAndTheFileStillReplaced) {
  HistoryMachine m;
  m.WriteFile(".history", "in the way");  // no folder can be made there
  m.WriteFile("AIR.DAT", Memory("OLD"));
  m.WriteFile("NEW.$$$", Memory("NEW"));
  EXPECT_EQ(pc::DosRename("C:\\NEW.$$$", "C:\\AIR.DAT"), 0);
  EXPECT_TRUE(m.ReadFile("AIR.DAT") == Memory("NEW"));
  ASSERT_EQ(m.reports.size(), 1u);
  EXPECT_NE(m.reports[0].find("AIR.DAT"), std::string::npos) << m.reports[0];
  EXPECT_NE(m.reports[0].find("Not a directory"), std::string::npos) << m.reports[0];
}

TEST(MemoryHistory, IdsAreReadBackOnlyInTheirOwnForm) {
  struct Case {
    const char* text;
    bool valid;
    int sequence;
  } cases[] = {
      {"20240305-140709", true, 1},    {"20240305-140709-2", true, 2},
      {"20240305-140709-1", false, 0},  // the first of a second has no number
      {"20240305-1407", false, 0},     {"2024030x-140709", false, 0},
      {"20240305-140709-", false, 0},  {"../../etc/passwd", false, 0},
  };
  for (const Case& c : cases) {
    pc::LocalTime when;
    int sequence = 0;
    EXPECT_EQ(host::ParseHistoryId(c.text, when, sequence), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(sequence, c.sequence) << c.text;
      EXPECT_EQ(host::HistoryId(when, sequence), c.text);
    }
  }
}

}  // namespace
