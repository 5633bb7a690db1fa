// Programs sharing a data folder: zq5270 holds the memory it has open, and a memory
// changed behind its back is kept in the history and told at exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/files_fixture.h"
#include "history_fixture.h"
#include "host/safety/memory_locks.h"
#include "memory/memory_image.h"
#include "pc/file_sharing.h"
#include "support/machine.h"

namespace {

using historytest::HistoryMachine;

enum : uint8_t { kF7 = 65, kDown = 80 };

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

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
    m.WriteFile("DEFAULT.DAT", Memory("IMPORTED"));  // another program, behind its back
    EditFirstLabel('#');
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT")[8], '#') << "the edit made here is saved";
  std::vector<std::string> ids = m.Ids("DEFAULT");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_TRUE(m.Version("DEFAULT", ids[0]) == Memory("IMPORTED"));
  EXPECT_NE(m.host.err.find("DEFAULT.DAT"), std::string::npos) << m.host.err;
  EXPECT_NE(m.host.err.find("was changed by another program while it was open here"),
            std::string::npos)
      << m.host.err;
  EXPECT_NE(m.host.err.find("zq5270-cli history DEFAULT"), std::string::npos) << m.host.err;
}

TEST(MemorySharing, AnUnchangedFileIsSavedOverWithoutAWord) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  m.host.Then([] { EditFirstLabel('#'); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.err, "");
}

TEST(MemorySharing, AMemoryOpenInAnotherProgramIsSaidOnTheMessageRow) {
  SharingMachine m;
  m.WriteFile("DEFAULT.DAT", Memory("MINE"));
  ASSERT_EQ(Who(m.other.Hold(m.dir + "/DEFAULT.DAT")), "");
  std::string row;
  m.host.Then([&] { row = test::RowText(23, 12, 80); });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1),
            "Also open in zq5270-cli" + Pid(getpid()) + ": the history keeps both saves");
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

}  // namespace
