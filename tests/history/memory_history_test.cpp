// The store of versions: what is kept, what is not, and how many.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "files/files_fixture.h"
#include "history_fixture.h"
#include "host/safety/memory_locks.h"
#include "pc/dos.h"
#include "support/file_access.h"

namespace {

using historytest::HistoryMachine;

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

// Three spellings, air.dat, AIR and Air, lead to one history: neither case nor the .dat ending
// makes a new name.
TEST(MemoryHistory, KeepsEachNewContentOnceNamedByItsNumberAndTime) {
  HistoryMachine m;
  EXPECT_TRUE(m.history.Keep("air.dat", Memory("ONE")));
  EXPECT_TRUE(m.history.Keep("AIR", Memory("ONE")));  // equal to the newest: not again
  // 61 seconds in microseconds: 14:07:09 becomes 14:08:10, the time in the second id.
  m.host.Advance(61'000'000);
  EXPECT_TRUE(m.history.Keep("Air", Memory("TWO")));
  EXPECT_EQ(m.Ids("AIR"), (std::vector<std::string>{"1-20240305-140709", "2-20240305-140810"}));
  EXPECT_TRUE(m.Version("AIR", "1-20240305-140709") == Memory("ONE"));
  EXPECT_EQ(m.history.Names(), std::vector<std::string>{"AIR"});
  EXPECT_TRUE(std::filesystem::is_directory(m.dir + "/.history/AIR"));
  EXPECT_TRUE(m.reports.empty());
}

TEST(MemoryHistory, KeepsFiftyANameDroppingTheOldestAndOrdersThemByNumber) {
  HistoryMachine m;
  // The clock stands still, so the number alone tells the versions apart. Numbers start at 1 and
  // labels at V0: version 53 holds V52, and dropping 53 - 50 = 3 leaves 4 as the oldest.
  for (int i = 0; i < 53; ++i) m.history.Keep("AIR", Memory("V" + std::to_string(i)));
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 50u);
  EXPECT_EQ(ids.front(), "4-20240305-140709");  // the first three are gone
  EXPECT_EQ(ids[6], "10-20240305-140709");      // after 9, not after 1
  EXPECT_EQ(ids.back(), "53-20240305-140709");
  EXPECT_TRUE(m.Version("AIR", ids.back()) == Memory("V52"));
  // Counts what is on disk, since a dropped version must lose its file and not just its place in
  // the list.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.dir + "/.history/AIR"),
                          std::filesystem::directory_iterator()),
            50);
}

// What is no version of ours (a file of another length) is left out of the listing, the
// numbering and the pruning alike; a planted high number never makes later versions
// unreadable, and numbers never run out.
TEST(MemoryHistory, WhatIsNoVersionOfOursIsIgnoredInNumberingAndPruning) {
  HistoryMachine m;
  std::filesystem::create_directories(m.dir + "/.history/AIR");
  m.WriteFile(".history/AIR/1-20240101-000000.DAT", Memory("GOOD"));
  for (const char* damaged :
       {"7-20240101-000000.DAT", "8-20240101-000000.DAT", "9-20240101-000000.DAT"}) {
    m.WriteFile(std::string(".history/AIR/") + damaged, "short");
  }
  EXPECT_TRUE(m.history.Keep("AIR", Memory("NEXT")));
  EXPECT_EQ(m.Ids("AIR"), (std::vector<std::string>{"1-20240101-000000", "2-20240305-140709"}));

  m.WriteFile(".history/AIR/999999999-20200101-000000.DAT", Memory("PLANTED"));
  EXPECT_TRUE(m.history.Keep("AIR", Memory("AFTER")));
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.back(), "1000000000-20240305-140709");
  EXPECT_TRUE(m.Version("AIR", ids.back()) == Memory("AFTER"));

  for (int i = 0; i < 50; ++i) m.history.Keep("AIR", Memory("V" + std::to_string(i)));
  ids = m.Ids("AIR");
  EXPECT_EQ(ids.size(), 50u);
  EXPECT_TRUE(m.Version("AIR", ids.back()) == Memory("V49"));
  for (const std::string& id : ids) EXPECT_NE(id, "999999999-20200101-000000") << "pruned";
  EXPECT_TRUE(std::filesystem::exists(m.dir + "/.history/AIR/8-20240101-000000.DAT"))
      << "a file that is no version is left alone";

  // A number at the very end of the range: the versions are numbered anew, in their
  // order, and the next one is still the newest.
  m.WriteFile(".history/AIR/999999999999-20200101-000000.DAT", Memory("AT THE END"));
  EXPECT_TRUE(m.history.Keep("AIR", Memory("LAST")));
  ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 50u);
  EXPECT_TRUE(m.Version("AIR", ids.back()) == Memory("LAST"));
  EXPECT_TRUE(m.Version("AIR", ids[ids.size() - 2]) == Memory("AT THE END"));
  EXPECT_EQ(ids.back().substr(0, 3), "52-");  // 50 and the planted one, then this
}

// Scratch files left by savers that were killed are removed by the next one; a scratch
// file of a process still running, and any file of the user's, stay.
TEST(MemoryHistory, ScratchFilesOfEndedSaversAreCleanedUp) {
  HistoryMachine m;
  std::filesystem::create_directories(m.dir + "/.history/AIR");
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  std::string stale = ".history/AIR/." + std::to_string(ended) + "-1.tmp";
  std::string live = ".history/AIR/." + std::to_string(getpid()) + "-999.tmp";
  m.WriteFile(stale, "left by a killed save");
  m.WriteFile(live, "being written");
  m.WriteFile(".history/AIR/NOTES.TXT", "the user's");
  EXPECT_TRUE(m.history.Keep("AIR", Memory("ONE")));
  EXPECT_FALSE(std::filesystem::exists(m.dir + "/" + stale));
  EXPECT_TRUE(std::filesystem::exists(m.dir + "/" + live));
  EXPECT_TRUE(std::filesystem::exists(m.dir + "/.history/AIR/NOTES.TXT"));
}

// In a folder shared by a group (set-group-ID, umask 002), the history's folders, versions
// and lock are the group's too, so every member's saves can keep the others' content.
TEST(MemoryHistory, FilesOfTheNetTakeTheUmasksModeAndTheSharedFoldersGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder another group";
  HistoryMachine m;
  constexpr gid_t kShare = 4243;
  ASSERT_EQ(::chown(m.dir.c_str(), 0, kShare), 0);
  ASSERT_EQ(::chmod(m.dir.c_str(), 02775), 0);
  mode_t saved = ::umask(002);
  host::MemoryLocks locks("zq5270");
  EXPECT_EQ(locks.Hold(m.dir + "/AIR.DAT").state, pc::Holding::State::Held);
  EXPECT_TRUE(m.history.Keep("AIR", Memory("ONE")));
  ::umask(saved);
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 1u);
  struct Case {
    std::string path;
    mode_t mode;
  } cases[] = {
      {"/.history", 02775},
      {"/.history/AIR", 02775},
      {"/.history/AIR/" + ids[0] + ".DAT", 0664},
      {"/.history/AIR/.lock", 0664},
  };
  for (const Case& c : cases) {
    struct stat st;
    ASSERT_EQ(::stat((m.dir + c.path).c_str(), &st), 0) << c.path;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
    EXPECT_EQ(st.st_gid, kShare) << c.path;
  }
  locks.Release();
}

TEST(MemoryHistory, OnlyMemoryFilesOfTheDataFolderAreKept) {
  HistoryMachine m;
  m.WriteFile("AIR.DAT", Memory("AIR"));
  m.WriteFile("SHORT.DAT", "not a memory");
  m.WriteFile("ZQ5270.CFG", std::string(10, '\0'));
  for (const char* name : {"SHORT.DAT", "ZQ5270.CFG", "AIR.DAT"}) {
    // Deleting is what offers a file's content to the history; of the three, AIR.DAT alone leaves
    // a version.
    pc::DosDelete((std::string("C:\\") + name).c_str());
  }
  // A real memory under a name already in the history, but on drive T:, the temp folder. Were it
  // kept, AIR would have two versions.
  std::ofstream(m.tempDir + "/AIR.DAT") << Memory("TEMP");
  pc::DosDelete("T:\\AIR.DAT");
  EXPECT_EQ(m.history.Names(), std::vector<std::string>{"AIR"});
  EXPECT_EQ(m.Ids("AIR").size(), 1u);
  EXPECT_TRUE(m.Version("AIR", m.Ids("AIR")[0]) == Memory("AIR"));
}

TEST(MemoryHistory, ADataFolderNotMadeYetHoldsNoVersionsWithoutAWord) {
  HistoryMachine m;
  host::MemoryHistory missing{m.dir + "/not-yet", [&m] { return m.host.Now(); },
                              [&m](const std::string& r) { m.reports.push_back(r); }};
  EXPECT_TRUE(missing.Versions("AIR").empty());
  EXPECT_TRUE(m.reports.empty()) << m.reports.front();
}

TEST(MemoryHistory, AMemoryBehindALinkOrNamedBeyondAsciiIsKeptToo) {
  HistoryMachine m;
  std::ofstream(m.tempDir + "/target.dat") << Memory("OLD");
  std::filesystem::create_symlink(m.tempDir + "/target.dat", m.dir + "/LINKED.DAT");
  m.WriteFile("NEW.$$$", Memory("NEW"));
  EXPECT_EQ(pc::DosRename("C:\\NEW.$$$", "C:\\LINKED.DAT"), 0);  // a save through the link
  EXPECT_EQ(pc::DosDelete("C:\\LINKED.DAT"), 0);                 // F6
  std::vector<std::string> ids = m.Ids("LINKED");
  // The rename kept OLD before replacing it and the delete kept NEW, hence this order.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(m.Version("LINKED", ids[0]) == Memory("OLD"));
  EXPECT_TRUE(m.Version("LINKED", ids[1]) == Memory("NEW"));

  // Eight characters, nine bytes in UTF-8.
  m.WriteFile("M\u00dcNCHEN1.DAT", Memory("MUNICH"));
  // DOS names the file in code page 437, where 0x9A is the U with two dots; the file on disk and
  // the history's name are in UTF-8.
  EXPECT_EQ(pc::DosDelete("C:\\M\x9aNCHEN1.DAT"), 0);
  ids = m.Ids("M\u00dcNCHEN1");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(m.Version("M\u00dcNCHEN1", ids[0]) == Memory("MUNICH"));
  EXPECT_TRUE(m.reports.empty());
}

// What no version holds is never saved over: a content the history cannot take goes
// into a recovery copy of its own in the private state folder (drive T: here), said
// where; with no room there either, the save is refused and the file left as it was.
TEST(MemoryHistory, AVersionThatCannotBeKeptGoesIntoACopyOrTheFileIsNotReplaced) {
  HistoryMachine m;
  m.WriteFile(".history", "in the way");  // no folder can be made there
  m.WriteFile("AIR.DAT", Memory("OLD"));
  m.WriteFile("NEW.$$$", Memory("NEW"));
  EXPECT_EQ(pc::DosRename("C:\\NEW.$$$", "C:\\AIR.DAT"), 0);
  EXPECT_TRUE(m.ReadFile("AIR.DAT") == Memory("NEW"));
  ASSERT_EQ(m.reports.size(), 2u);
  EXPECT_NE(m.reports[0].find("AIR.DAT"), std::string::npos) << m.reports[0];
  EXPECT_NE(m.reports[0].find("Not a directory"), std::string::npos) << m.reports[0];
  std::string prefix = "the old content of AIR.DAT is kept in " + m.tempDir + "/AIR-";
  ASSERT_EQ(m.reports[1].rfind(prefix, 0), 0u) << m.reports[1];
  std::string copy = m.reports[1].substr(prefix.size() - m.tempDir.size() - 5);
  copy = copy.substr(0, copy.find(" instead"));
  EXPECT_TRUE(historytest::ReadPath(copy) == Memory("OLD")) << copy;
  struct stat st;
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ::chmod(m.tempDir.c_str(), 0500);  // and no copy either: nothing is replaced
  m.WriteFile("NEW.$$$", Memory("NEWER"));
  {
    test::NoFileOverride asUser;
    EXPECT_EQ(pc::DosRename("C:\\NEW.$$$", "C:\\AIR.DAT"), -pc::DOSERR_ACCESS_DENIED);
    EXPECT_EQ(pc::DosDelete("C:\\AIR.DAT"), -pc::DOSERR_ACCESS_DENIED);
  }
  ::chmod(m.tempDir.c_str(), 0700);
  EXPECT_TRUE(m.ReadFile("AIR.DAT") == Memory("NEW"));
  EXPECT_NE(m.reports.back().find("no copy of the old content of AIR.DAT could be kept"),
            std::string::npos)
      << m.reports.back();
}

TEST(MemoryHistory, IdsAreReadBackOnlyInTheirOwnForm) {
  struct Case {
    const char* text;
    bool valid;
    long long sequence;  // 0: the dated form of earlier releases
  } cases[] = {
      {"1-20240305-140709", true, 1},  {"1234567-20240305-140709", true, 1234567},
      {"20240305-140709", true, 0},    {"20240305-140709-2", true, 0},
      {"0-20240305-140709", false, 0}, {"01-20240305-140709", false, 0},
      {"20240305-140709-1", false, 0},  // the first of a second had no number
      {"20240305-1407", false, 0},     {"2024030x-140709", false, 0},
      {"20240305-140709-", false, 0},  {"5-20240305-140709-2", false, 0},
      {"../../etc/passwd", false, 0},
  };
  for (const Case& c : cases) {
    pc::LocalTime when;
    long long sequence = -1;
    EXPECT_EQ(host::ParseHistoryId(c.text, when, sequence), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(sequence, c.sequence) << c.text;
      if (sequence > 0) {
        EXPECT_EQ(host::HistoryId(when, sequence), c.text);
      }
    }
  }
}

TEST(MemoryHistory, TheOrderIsThatOfKeepingWhateverTheClockSays) {
  HistoryMachine m;
  // Versions of an earlier release, named by their local time only: the oldest.
  std::filesystem::create_directories(m.dir + "/.history/AIR");
  std::ofstream(m.dir + "/.history/AIR/20240305-140709-2.DAT") << Memory("DATED2");
  std::ofstream(m.dir + "/.history/AIR/20240305-140709.DAT") << Memory("DATED1");
  pc::LocalTime clock = m.host.Now();
  // Holds the clock by reference, so the change of year below reaches it. With nullptr there is
  // nobody to report to.
  host::MemoryHistory history(
      m.dir, [&clock] { return clock; }, nullptr);
  history.Keep("AIR", Memory("LATE"));
  // The clock goes back a year (a time zone, a fixed clock): what is kept now is newer.
  clock.year -= 1;
  // LATE is number 1 and V0 to V48 are 2 to 50. With the two dated files that makes 52, so the two
  // oldest go, and these are the dated ones.
  for (int i = 0; i < 49; ++i) history.Keep("AIR", Memory("V" + std::to_string(i)));
  std::vector<host::HistoryVersion> versions = history.Versions("AIR");
  ASSERT_EQ(versions.size(), 50u);
  EXPECT_EQ(versions[0].id, "1-20240305-140709");  // both dated ones dropped first
  EXPECT_TRUE(m.Version("AIR", versions[0].id) == Memory("LATE"));
  EXPECT_EQ(versions.back().id, "50-20230305-140709");
  EXPECT_TRUE(m.Version("AIR", versions.back().id) == Memory("V48"));
  EXPECT_EQ(versions.back().kept.year, 2023);
}

TEST(MemoryHistory, ALinkOrAFifoInTheHistoryIsReportedAndLeftAlone) {
  namespace fs = std::filesystem;
  // First the whole history is a link, then just the folder of one name in it.
  std::string planted[] = {".history", ".history/AIR"};
  for (const std::string& link : planted) {
    HistoryMachine m;
    std::string outside = m.tempDir + "/outside";
    fs::create_directories(outside);
    // More than the fifty a name may have: a store that followed the link would drop some of these
    // files.
    for (int i = 1; i <= 55; ++i) {
      std::ofstream(outside + "/" + std::to_string(i) + "-20240305-140709.DAT") << Memory("X");
    }
    fs::create_directories(fs::path(m.dir + "/" + link).parent_path());
    fs::create_symlink(outside, m.dir + "/" + link);
    EXPECT_FALSE(m.history.Keep("AIR", Memory("NEW"))) << link;
    EXPECT_TRUE(m.history.Versions("AIR").empty()) << link;
    // Still 55 entries: nothing was added through the link and nothing dropped.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 55);
    ASSERT_FALSE(m.reports.empty()) << link;
    EXPECT_NE(m.reports[0].find("symbolic link"), std::string::npos) << m.reports[0];
  }

  HistoryMachine m;
  std::string folder = m.dir + "/.history/AIR";
  fs::create_directories(folder);
  std::ofstream(m.tempDir + "/target") << Memory("TARGET");
  fs::create_symlink(m.tempDir + "/target", folder + "/1-20240305-140709.DAT");
  // Both planted entries bear valid version names, so the names alone don't give them away.
  // Opening a FIFO without a writer can wait for ever, which would hang the test.
  ASSERT_EQ(::mkfifo((folder + "/2-20240305-140709.DAT").c_str(), 0644), 0);
  for (int i = 0; i < 51; ++i) EXPECT_TRUE(m.history.Keep("AIR", Memory(std::to_string(i))));
  std::vector<std::string> ids = m.Ids("AIR");
  ASSERT_EQ(ids.size(), 50u);
  // The planted names use up 1 and 2 without counting among the fifty: the 51 new versions are 3
  // to 53, and number 3 is dropped.
  EXPECT_EQ(ids[0], "4-20240305-140709");
  std::string content;
  EXPECT_FALSE(m.history.Read("AIR", "1-20240305-140709", content));
  EXPECT_FALSE(m.history.Read("AIR", "2-20240305-140709", content));
  EXPECT_TRUE(fs::is_symlink(folder + "/1-20240305-140709.DAT"));
  EXPECT_TRUE(fs::is_fifo(folder + "/2-20240305-140709.DAT"));
  std::ifstream target(m.tempDir + "/target", std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(target), {}) == Memory("TARGET"));
  ASSERT_EQ(m.reports.size(), 2u);  // each once
  EXPECT_NE(m.reports[0].find("not a regular file; left alone"), std::string::npos);
}

TEST(MemoryHistory, AFifoWhereAScratchFileCouldGoHoldsNothingUp) {
  HistoryMachine m;
  std::string folder = m.dir + "/.history/AIR";
  std::filesystem::create_directories(folder);
  std::vector<std::string> names = {"20240305-140709.DAT.tmp", "1-20240305-140709.DAT.tmp"};
  for (int n = 1; n <= 20; ++n) {
    // Dotted names made of this process's id and a counter, so that a save which tries such a name
    // finds a FIFO there. A plain open of it for writing would wait for a reader that never comes.
    names.push_back("." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
  }
  for (const std::string& name : names) ASSERT_EQ(::mkfifo((folder + "/" + name).c_str(), 0644), 0);
  EXPECT_TRUE(m.history.Keep("AIR", Memory("ONE")));
  EXPECT_EQ(m.Ids("AIR").size(), 1u);
  for (const std::string& name : names) EXPECT_TRUE(std::filesystem::is_fifo(folder + "/" + name));
}

TEST(MemoryHistory, SaversAtTheSameTimeKeepEveryVersion) {
  HistoryMachine m;
  constexpr int kSavers = 8, kEach = 5;
  pc::LocalTime when = m.host.Now();  // all in the same second
  std::vector<pid_t> children;
  for (int s = 0; s < kSavers; ++s) {
    // Real processes, each with a history object of its own, share nothing but the folder, so two
    // savers after the same number must be kept apart there. A child leaves by _exit, which runs
    // no destructor on its copy of m.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      host::MemoryHistory history(
          m.dir, [when] { return when; }, nullptr);
      bool ok = true;
      for (int i = 0; i < kEach; ++i) {
        // Keep stands before && so that it runs even after an earlier failure.
        ok = history.Keep("AIR", Memory(std::to_string(s) + "/" + std::to_string(i))) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Labels run from 0/0 to 7/4, 8 * 5 = 40 different contents and below the limit of fifty, so
  // each must still be there. A version overwritten by another saver would make the set smaller.
  std::set<std::string> contents;
  for (const std::string& id : m.Ids("AIR")) contents.insert(m.Version("AIR", id));
  EXPECT_EQ(contents.size(), size_t(kSavers * kEach));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.dir + "/.history/AIR"),
                          std::filesystem::directory_iterator()),
            kSavers * kEach);  // and no scratch file left behind
}

}  // namespace
