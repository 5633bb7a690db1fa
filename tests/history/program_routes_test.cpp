// Every way the full-screen program replaces or removes a memory file keeps the old
// content as a version first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/file_selector.h"
#include "files/files_fixture.h"
#include "history_fixture.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "support/file_access.h"

namespace {

using historytest::HistoryMachine;

enum : uint8_t { kF6 = 64 };

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

void EditFirstLabel(char c) {
  zq::MemoryImage[0].Label[0] = c;
  zq::ImageChanged = 1;
}

TEST(ProgramHistory, TheExitSaveKeepsWhatTheFileHeld) {
  HistoryMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  m.host.Then([] { EditFirstLabel('#'); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  ASSERT_EQ(m.Ids("DEFAULT").size(), 1u);
  EXPECT_TRUE(m.Version("DEFAULT", m.Ids("DEFAULT")[0]) == Memory("BEFORE"));
}

TEST(ProgramHistory, TheSaveBeforeTheSelectorAndADeleteWithF6KeepAVersionEach) {
  HistoryMachine m;
  m.WriteFile("AIR.DAT", Memory("AIR"));
  filestest::SetProgram("AIR");
  zq::LoadImage();
  EditFirstLabel('#');
  m.host.Ext(kF6);  // the current file, just saved with its edit
  m.host.Keys("y\x1b");
  EXPECT_EQ(zq::FileSelector(), 1);
  EXPECT_FALSE(m.FileExists("AIR.DAT"));
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(m.Version("AIR", ids[0]) == Memory("AIR"));
  EXPECT_EQ(m.Version("AIR", ids[1])[8], '#');
  EXPECT_TRUE(m.reports.empty());
}

TEST(ProgramHistory, AMemoryWrittenInPlaceInAReadOnlyFolderKeepsAVersionFirst) {
  HistoryMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  std::filesystem::create_directories(m.dir + "/.history/DEFAULT");
  ::chmod(m.dir.c_str(), 0555);
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  EditFirstLabel('#');
  {
    test::NoFileOverride asUser;
    zq::SaveImageIfChanged();
  }
  ::chmod(m.dir.c_str(), 0755);
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  ASSERT_EQ(m.Ids("DEFAULT").size(), 1u);
  EXPECT_TRUE(m.Version("DEFAULT", m.Ids("DEFAULT")[0]) == Memory("BEFORE"));
  EXPECT_FALSE(std::filesystem::exists(m.tempDir + "/DEFAULT.OLD"));
  EXPECT_TRUE(m.reports.empty());
}

TEST(ProgramHistory, AnOldContentTheHistoryCannotTakeIsKeptAsideAndSaidWhere) {
  HistoryMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  ::chmod(m.dir.c_str(), 0555);  // no .history can be made
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  EditFirstLabel('#');
  {
    test::NoFileOverride asUser;
    zq::SaveImageIfChanged();
  }
  ::chmod(m.dir.c_str(), 0755);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  std::string said = "the old content of DEFAULT.DAT is kept in ";
  std::string copy;
  for (const std::string& r : m.reports) {
    if (r.rfind(said, 0) == 0) copy = r.substr(said.size(), r.size() - said.size() - 8);
  }
  ASSERT_EQ(copy.rfind(m.tempDir + "/DEFAULT-", 0), 0u)
      << (m.reports.empty() ? "" : m.reports.back());
  EXPECT_TRUE(historytest::ReadPath(copy) == Memory("BEFORE"));
}

}  // namespace
