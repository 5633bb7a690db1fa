// Programs sharing a data folder: zq5270 holds the memory it has open, and a memory
// changed behind its back is kept in the history and told at exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/files_fixture.h"
#include "history_fixture.h"
#include "host/safety/memory_locks.h"
#include "memory/memory_image.h"
#include "pc/file_sharing.h"
#include "support/file_access.h"
#include "support/machine.h"

namespace {

using historytest::HistoryMachine;

enum : uint8_t { kF7 = 65, kDown = 80 };

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

// Changes the image without going through the program's commands; ImageChanged makes the save at
// exit write it.
void EditFirstLabel(char c) {
  zq::MemoryImage[0].Label[0] = c;
  zq::ImageChanged = 1;
}

std::string Pid(pid_t pid) { return " (pid " + std::to_string(pid) + ")"; }

// "" when held, else who holds it or why it cannot be.
std::string Who(const pc::Holding& held) { return held.text; }

// The program of the test machine, holding memories as zq5270 does.
struct SharingMachine : HistoryMachine {
  host::MemoryLocks program{"zq5270"};
  host::MemoryLocks other{"zq5270-cli"};
  SharingMachine() { pc::BindFileSharing(&program); }
  ~SharingMachine() { pc::BindFileSharing(nullptr); }
  std::string OtherHolds(const std::string& file) {
    std::string holder = Who(other.Hold(dir + "/" + file));
    other.Release();
    return holder;
  }
};

TEST(MemorySharing, TheProgramHoldsTheMemoryItShowsAndTheNextAfterF7) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("ONE"));
  m.WriteFile("FIELD.DAT", Memory("TWO"));
  std::string before, after, field;
  // Steps and keys are played in the order given, so this one asks before F7 and the next after
  // the new name is taken.
  m.host.Then([&] { before = m.OtherHolds("DEFAULT.DAT"); });
  m.host.Ext(kF7);
  m.host.Keys("FIELD   \r");
  m.host.Then([&] {
    after = m.OtherHolds("default.dat");
    field = m.OtherHolds("FIELD.DAT");
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(before, "zq5270" + Pid(getpid()));
  EXPECT_EQ(after, "") << "given back when F7 took another";
  EXPECT_EQ(field, "zq5270" + Pid(getpid()));
}

TEST(MemorySharing, AMemoryChangedBehindTheProgramsBackIsKeptAndToldAtExit) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  m.host.Then([&] {
    // The program has loaded MINE by now. Its save at exit finds IMPORTED instead, keeps that and
    // then writes its own image.
    m.WriteFile("DEFAULT.DAT", Memory("IMPORTED"));  // another program, behind its back
    EditFirstLabel('#');
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#') << "the edit made here is saved";
  std::vector<std::string> ids = m.Ids("DEFAULT");
  // MINE is not among the versions: it was overwritten by a plain write that no history saw.
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(m.Version("DEFAULT", ids[0]) == Memory("IMPORTED"));
  EXPECT_NE(m.host.err.find("DEFAULT.DAT"), std::string::npos) << m.host.err;
  EXPECT_NE(m.host.err.find("was changed by another program while it was open here"),
            std::string::npos)
      << m.host.err;
  EXPECT_NE(m.host.err.find("zq5270-cli history DEFAULT"), std::string::npos) << m.host.err;
}

// Where the history cannot take what a memory changed behind the program's back held,
// the exit report names the copy it is in instead, not the history.
TEST(MemorySharing, AChangeBehindTheHistoryCouldNotTakeIsSaidKeptInItsCopy) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  m.WriteFile(".history", "in the way");  // no history can be kept
  m.host.Then([&] {
    m.WriteFile("DEFAULT.DAT", Memory("IMPORTED"));
    EditFirstLabel('#');
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  EXPECT_EQ(m.host.err.find("kept in its history"), std::string::npos) << m.host.err;
  std::string said = "it was saved over, and what it held is kept in " + m.tempDir + "/DEFAULT-";
  size_t at = m.host.err.find(said);
  ASSERT_NE(at, std::string::npos) << m.host.err;
  std::string copy = m.host.err.substr(at + said.size() - m.tempDir.size() - 9);
  copy = copy.substr(0, copy.find(".DAT.") + 4);
  EXPECT_TRUE(historytest::ReadPath(copy) == Memory("IMPORTED")) << copy;
}

// Only what was kept is said kept: a file emptied behind the program's back held nothing.
TEST(MemorySharing, AFileEmptiedBehindTheProgramsBackIsSavedOverWithoutAClaim) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  m.host.Then([&] {
    std::filesystem::resize_file(m.dir + "/DEFAULT.DAT", 0);  // truncate -s 0
    EditFirstLabel('#');
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#');
  EXPECT_EQ(m.host.err.find("kept in its history"), std::string::npos) << m.host.err;
}

TEST(MemorySharing, AnUnchangedFileIsSavedOverWithoutAWord) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  m.host.Then([] { EditFirstLabel('#'); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  // The file still held what was loaded, so there is nothing to tell.
  EXPECT_EQ(m.host.err, "");
}

// The message row keeps the system's own texts: nothing at start-up; the other program
// is named on standard error at exit, once.
TEST(MemorySharing, AMemoryOpenInAnotherProgramIsSaidAtExitNotOnTheMessageRow) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  ASSERT_EQ(Who(m.other.Hold(m.dir + "/DEFAULT.DAT")), "");
  std::string row, errBefore;
  m.host.Then([&] {
    row = test::RowText(23, 1, 80);
    errBefore = m.host.err;
  });
  m.host.Ext(65);  // F7, and Enter on the same memory: taken up again, still held
  m.host.Keys("\r\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(row, std::string(80, ' '));
  EXPECT_EQ(errBefore, "");
  EXPECT_NE(m.host.err.find("DEFAULT.DAT"), std::string::npos) << m.host.err;
  EXPECT_NE(m.host.err.find(" was also open in zq5270-cli" + Pid(getpid()) +
                            "; the history keeps both saves.\n"),
            std::string::npos)
      << m.host.err;
  EXPECT_EQ(m.host.err.find("was also open"), m.host.err.rfind("was also open")) << m.host.err;
}

TEST(MemorySharing, AMemoryLeftByTheOtherProgramIsHeldFromTheNextCommandOn) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  ASSERT_EQ(Who(m.other.Hold(m.dir + "/DEFAULT.DAT")), "");
  std::string before, after;
  m.host.Then([&] {
    m.other.Release();  // the other program ends
    before = m.OtherHolds("DEFAULT.DAT");
  });
  m.host.Ext(kDown);
  m.host.Then([&] { after = m.OtherHolds("DEFAULT.DAT"); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "zq5270" + Pid(getpid()));
}

// A lock is a flock: a killed holder leaves nothing that keeps others out; a memory
// given by any path or link to it is the same memory, wherever its folder is; the lock
// lives beside it, in its hidden folder, and is gone once given back.
TEST(MemorySharing, LocksEndWithTheirProgramAndFollowTheFileNotItsName) {
  std::string dir = std::filesystem::temp_directory_path() / ("zqlocks" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    host::MemoryLocks held("zq5270");
    bool ok = held.Hold(dir + "/AIR.DAT").state == pc::Holding::State::Held;
    (void)!write(ready[1], ok ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  host::MemoryLocks locks("zq5270-cli");
  pc::Holding busy = locks.Hold(dir + "/./air.dat");
  EXPECT_EQ(busy.state, pc::Holding::State::Busy);
  EXPECT_EQ(busy.text, "zq5270" + Pid(child));
  std::ofstream(dir + "/AIR.DAT") << "air";
  std::filesystem::create_symlink(dir + "/AIR.DAT", dir + "/ALIAS.DAT");
  std::filesystem::create_directories(dir + "/elsewhere");
  std::filesystem::create_symlink(dir + "/AIR.DAT", dir + "/elsewhere/OTHER.DAT");
  EXPECT_EQ(Who(locks.Hold(dir + "/ALIAS.DAT")), "zq5270" + Pid(child))
      << "a link in the data folder to a memory held there";
  EXPECT_EQ(Who(locks.Hold(dir + "/elsewhere/OTHER.DAT")), "zq5270" + Pid(child))
      << "a link from another folder";
  EXPECT_TRUE(std::filesystem::exists(dir + "/.history/AIR/.lock"));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Who(locks.Hold(dir + "/AIR.DAT")), "");
  locks.Release();
  EXPECT_FALSE(std::filesystem::exists(dir + "/.history/AIR/.lock")) << "left when given back";
  close(ready[0]);
  close(ready[1]);
  std::filesystem::remove_all(dir);
}

// Whatever is found at the lock's place, a lock is either held or refused with the
// reason, at once: a FIFO never hangs the look, a link is never followed, a file
// claiming "zq5270 1" names no one, and a lock file nobody holds is taken.
TEST(MemorySharing, WhatIsFoundAtTheLockIsHeldOrRefusedWithTheReasonNeverHangs) {
  std::string dir = std::filesystem::temp_directory_path() / ("zqplant" + std::to_string(getpid()));
  std::string lock = dir + "/.history/AIR/.lock";
  using State = pc::Holding::State;
  struct Case {
    const char* what;
    std::function<void()> plant;
    State state;
    const char* says;
  } cases[] = {
      {"a FIFO", [&] { ::mkfifo(lock.c_str(), 0666); }, State::Refused, "not a regular file"},
      {"a link", [&] { std::filesystem::create_symlink(dir + "/elsewhere", lock); }, State::Refused,
       "a symbolic link"},
      {"a stale lock file naming pid 1", [&] { std::ofstream(lock) << "zq5270 1\n"; }, State::Held,
       ""},
      {"a hidden folder that is a link",
       [&] {
         std::filesystem::remove_all(dir + "/.history");
         std::filesystem::create_directories(dir + "/other");
         std::filesystem::create_directory_symlink(dir + "/other", dir + "/.history");
       },
       State::Refused, "a symbolic link, not a folder"},
      {"a folder that cannot be written", [&] { ::chmod((dir + "/.history/AIR").c_str(), 0555); },
       State::Refused, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/.history/AIR");
    c.plant();
    host::MemoryLocks locks("zq5270-cli");
    pc::Holding held;
    {
      test::NoFileOverride asUser;
      held = locks.Hold(dir + "/AIR.DAT");
    }
    EXPECT_EQ(held.state, c.state) << held.text;
    EXPECT_NE(held.text.find(c.says), std::string::npos) << held.text;
    locks.Release();
    ::chmod((dir + "/.history/AIR").c_str(), 0755);
  }

  // Held by a process that writes "zq5270 1" in it: the kernel names the real holder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/.history/AIR");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(fd, "zq5270 1\n", 9) == 9;
    (void)!write(ready[1], ok ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  host::MemoryLocks locks("zq5270-cli");
  pc::Holding busy = locks.Hold(dir + "/AIR.DAT");
  EXPECT_EQ(busy.state, State::Busy);
  EXPECT_NE(busy.text.find("(pid " + std::to_string(child) + ")"), std::string::npos) << busy.text;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(locks.Hold(dir + "/AIR.DAT").state, State::Held);
  close(ready[0]);
  close(ready[1]);
  std::filesystem::remove_all(dir);
}

// A lock file removed by hand while held is taken again at the next hold, never shared
// with whoever made a new one meanwhile, and giving back never removes another's.
TEST(MemorySharing, ALockFileRemovedWhileHeldIsNeverSharedOrTakenFromItsNewHolder) {
  std::string dir =
      std::filesystem::temp_directory_path() / ("zqremoved" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  host::MemoryLocks first("zq5270"), second("zq5270-cli"), third("zq5270-cli");
  ASSERT_EQ(first.Hold(dir + "/AIR.DAT").state, pc::Holding::State::Held);
  std::filesystem::remove(dir + "/.history/AIR/.lock");
  ASSERT_EQ(second.Hold(dir + "/AIR.DAT").state, pc::Holding::State::Held);
  EXPECT_EQ(first.Hold(dir + "/AIR.DAT").state, pc::Holding::State::Busy);
  first.Release();
  EXPECT_TRUE(std::filesystem::exists(dir + "/.history/AIR/.lock"));
  pc::Holding busy = third.Hold(dir + "/AIR.DAT");
  EXPECT_EQ(busy.state, pc::Holding::State::Busy);
  EXPECT_EQ(busy.text, "zq5270-cli" + Pid(getpid()));
  second.Release();
  std::filesystem::remove_all(dir);
}

// In a folder every user may write, a hidden folder another user made there is not the
// memory's: its lock (and what it says) is refused, never believed.
TEST(MemorySharing, AHiddenFolderPlantedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant as another user";
  std::string dir =
      std::filesystem::temp_directory_path() / ("zqshared" + std::to_string(getpid()));
  std::filesystem::create_directories(dir + "/.history/AIR");
  ::chmod(dir.c_str(), 01777);
  ASSERT_EQ(::chown((dir + "/.history").c_str(), 4242, 4242), 0);
  host::MemoryLocks locks("zq5270-cli");
  pc::Holding held = locks.Hold(dir + "/AIR.DAT");
  EXPECT_EQ(held.state, pc::Holding::State::Refused);
  EXPECT_NE(held.text.find("made by another user where every user may write"), std::string::npos)
      << held.text;
  ::chmod(dir.c_str(), 0755);  // a folder only its users may write: theirs to share
  EXPECT_EQ(locks.Hold(dir + "/AIR.DAT").state, pc::Holding::State::Held);
  locks.Release();
  std::filesystem::remove_all(dir);
}

}  // namespace
