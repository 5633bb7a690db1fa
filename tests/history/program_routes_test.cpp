// Every way the full-screen program replaces or removes a memory file keeps the old
// content as a version first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
  // Byte 8 of the file is the first character of the first label, which EditFirstLabel sets.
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
  // The y agrees to the delete, Esc leaves the selector.
  m.host.Keys("y\x1b");
  EXPECT_EQ(zq::FileSelector(), 1);
  EXPECT_FALSE(m.FileExists("AIR.DAT"));
  std::vector<std::string> ids = m.Ids("AIR");
  // One for the save that replaced AIR, one for the delete that removed the edited content.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(m.Version("AIR", ids[0]) == Memory("AIR"));
  EXPECT_EQ(m.Version("AIR", ids[1])[8], '#');
  EXPECT_TRUE(m.reports.empty());
}

// A save's scratch file goes into the memory's hidden folder, so files of the user's
// beside the memory (DEFAULT.$$$, DEFAULT.$01 ...) are never written, removed or in the
// way however many there are, and scratch files left by killed saves are cleaned up.
TEST(ProgramHistory, ScratchFilesOfASaveNeverPileUpBesideTheMemory) {
  HistoryMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  m.WriteFile("DEFAULT.$$$", "my own notes");
  for (int n = 1; n <= 99; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "DEFAULT.$%02d", n);
    m.WriteFile(name, "left by an old release");
  }
  std::filesystem::create_directories(m.dir + "/.history/DEFAULT");
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  for (int n = 1; n <= 100; ++n) {
    m.WriteFile(".history/DEFAULT/." + std::to_string(ended) + "-" + std::to_string(n) + ".tmp",
                "killed");
  }
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  EditFirstLabel('#');
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  EXPECT_EQ(m.ReadFile("DEFAULT.$$$"), "my own notes");
  size_t besides = 0, inHidden = 0;
  for (const auto& e : std::filesystem::directory_iterator(m.dir)) besides += e.is_regular_file();
  for (const auto& e : std::filesystem::directory_iterator(m.dir + "/.history/DEFAULT")) {
    inHidden += e.path().extension() == ".tmp";
  }
  EXPECT_EQ(besides, 101u) << "the memory and the user's 100 files, nothing more";
  EXPECT_EQ(inHidden, 0u) << "the killed saves' scratch files are gone";
  ASSERT_EQ(m.Ids("DEFAULT").size(), 1u);
}

// A memory that is a link is saved through a scratch file beside the file it points at
// (in that folder's hidden folder), renamed over it: it stays a link, and nothing is left.
TEST(ProgramHistory, ALinkedMemoryIsSavedLeavingNoScratchFileAnywhere) {
  HistoryMachine m;
  std::string elsewhere = m.tempDir + "/radio";
  std::filesystem::create_directories(elsewhere);
  { std::ofstream(elsewhere + "/FIELD.DAT", std::ios::binary) << Memory("BEFORE"); }
  std::filesystem::create_symlink(elsewhere + "/FIELD.DAT", m.dir + "/DEFAULT.DAT");
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  EditFirstLabel('#');
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(m.dir + "/DEFAULT.DAT"));
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(elsewhere)) {
    if (e.is_regular_file()) left.push_back(e.path().filename());
  }
  EXPECT_EQ(left, std::vector<std::string>{"FIELD.DAT"});
  ASSERT_EQ(m.Ids("DEFAULT").size(), 1u);
}

TEST(ProgramHistory, AMemoryWrittenInPlaceInAReadOnlyFolderKeepsAVersionFirst) {
  HistoryMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  // Made while the data folder still takes new entries. Mode 0555 on that folder does not reach
  // down to this one, so a version can be written here.
  std::filesystem::create_directories(m.dir + "/.history/DEFAULT");
  ::chmod(m.dir.c_str(), 0555);
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  EditFirstLabel('#');
  {
    // Root would write past the mode; this scope covers the save and ends before the mode is put
    // back.
    test::NoFileOverride asUser;
    zq::SaveImageIfChanged();
  }
  ::chmod(m.dir.c_str(), 0755);
  // Cleared by a save that went through.
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  ASSERT_EQ(m.Ids("DEFAULT").size(), 1u);
  EXPECT_TRUE(m.Version("DEFAULT", m.Ids("DEFAULT")[0]) == Memory("BEFORE"));
  // A copy aside is for the case where the history cannot take the old content; here it could.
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
