// The companion never changes a memory a zq5270 has open: each way it writes one is
// refused, naming the program, before anything is done; once the program lets go it works.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cli/messages.h"
#include "files/files_fixture.h"
#include "host/safety/memory_locks.h"
#include "pc/file_sharing.h"
#include "pc/uart.h"
#include "shell_fixture.h"

namespace {

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }
using cli::Printable;

class SharedMemory : public shelltest::Shell {
 protected:
  host::MemoryLocks companion{"zq5270-cli"};
  host::MemoryLocks program{"zq5270"};
  void SetUp() override {
    Shell::SetUp();
    pc::BindFileSharing(&companion);
  }
  void TearDown() override { pc::BindFileSharing(nullptr); }
};

TEST_F(SharedMemory, EveryWriterIsRefusedWhileZq5270HoldsTheMemory) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  m.WriteFile("in.csv", "Location,Frequency,Name\n3,146.5200,\n");
  ASSERT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 0) << err;  // a version to restore
  std::string held = m.ReadFile("FIELD.DAT");
  // An import that changes something: one that changes nothing writes nothing.
  m.WriteFile("in2.csv", "Location,Frequency,Name\n3,146.5300,\n");
  ASSERT_EQ(program.Hold(m.dir + "/FIELD.DAT").text, "");
  std::vector<std::vector<std::string>> writers = {
      {"import", m.dir + "/in2.csv", "FIELD"},
      {"restore", "FIELD", "1"},
      {"receive", "FIELD"},
      {"send", "FIELD"},
      {"update", "FIELD"},
      {"send", "--dry-run", "FIELD"},  // what it would write is no use if it may not
      {"update", "--dry-run", "FIELD"},
      {"receive", m.dir + "/field.dat"},  // the same memory by its path
  };
  for (const auto& args : writers) {
    SCOPED_TRACE(args[0] + " " + args.back());
    EXPECT_EQ(Run(args), 1);
    EXPECT_NE(err.find("open in zq5270 (pid " + std::to_string(getpid()) + ")"), std::string::npos)
        << err;
    EXPECT_TRUE(m.ReadFile("FIELD.DAT") == held);
    EXPECT_EQ(line().opens, 0) << "refused before the link";
  }
  EXPECT_EQ(m.Ids("FIELD").size(), 1u);
  program.Release();
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;

  // Another companion in the middle of its own change is no program to end.
  host::MemoryLocks other{"zq5270-cli"};
  ASSERT_EQ(other.Hold(m.dir + "/FIELD.DAT").text, "");
  EXPECT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 1);
  EXPECT_NE(err.find("FIELD.DAT: waiting for zq5270-cli (pid " + std::to_string(getpid()) + ")"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("FIELD.DAT: being changed by zq5270-cli (pid " + std::to_string(getpid()) +
                     ") for over 30 seconds; nothing was changed (try again once it has ended)"),
            std::string::npos)
      << err;
}

// A lock that cannot be taken never turns the lock off: the edit is refused with the
// reason, also for a memory whose name can have no lock or history beside it.
TEST_F(SharedMemory, AnEditWhoseLockCannotBeTakenIsRefusedWithTheReason) {
  struct Case {
    std::string file;   // in the data folder
    std::string plant;  // a FIFO at this path of the data folder, when not empty
    std::string says;
  } cases[] = {
      {"FIELD.DAT", ".history/FIELD/.lock", "not a regular file"},
      {"\x01"
       "AIR.DAT",
       "", "a control character"},
      {".SECRET.DAT", "", "a leading '.'"},
      {std::string(210, 'L') + ".DAT", "", "over 200 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.file.substr(0, 20)));
    m.WriteFile(c.file, Memory("MINE"));
    if (!c.plant.empty()) {
      std::filesystem::create_directories(m.dir + "/" + c.plant.substr(0, c.plant.rfind('/')));
      ASSERT_EQ(::mkfifo((m.dir + "/" + c.plant).c_str(), 0666), 0);
    }
    EXPECT_EQ(Run({"set", m.dir + "/" + c.file, "1", "--label", "CHANGED"}), 1);
    EXPECT_NE(err.find("cannot be locked against other programs ("), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
    EXPECT_TRUE(m.ReadFile(c.file) == Memory("MINE"));
  }
}

}  // namespace
