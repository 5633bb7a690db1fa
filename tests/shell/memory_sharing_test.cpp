// The companion never changes a memory a zq5270 has open: each way it writes one is
// refused, naming the program, before anything is done; once the program lets go it works.
#include <unistd.h>

#include "files/files_fixture.h"
#include "host/safety/memory_locks.h"
#include "pc/file_sharing.h"
#include "pc/uart.h"
#include "shell_fixture.h"

namespace {

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

class SharedMemory : public shelltest::Shell {
 protected:
  host::MemoryLocks companion{m.dir, "zq5270-cli"};
  host::MemoryLocks program{m.dir, "zq5270"};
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
  ASSERT_EQ(program.Hold(m.dir + "/FIELD.DAT"), "");
  std::vector<std::vector<std::string>> writers = {
      {"import", m.dir + "/in.csv", "FIELD"},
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
  host::MemoryLocks other{m.dir, "zq5270-cli"};
  ASSERT_EQ(other.Hold(m.dir + "/FIELD.DAT"), "");
  EXPECT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 1);
  EXPECT_NE(err.find("FIELD.DAT: being changed by zq5270-cli (pid " + std::to_string(getpid()) +
                     "); nothing was changed (try again once it has ended)"),
            std::string::npos)
      << err;
}

}  // namespace
