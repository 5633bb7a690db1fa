// --port given more than once or as a glob: every device once, in the order given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/fleet.h"
#include "cli/subcommand.h"

namespace {

class ExpandPorts : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char folder[] = "/tmp/zqports.XXXXXX";
    dir = ::mkdtemp(folder);
    for (const char* name : {"ttyB", "ttyA", "ttyC", "other"}) {
      std::ofstream(dir + "/" + name) << "";
    }
    std::filesystem::create_symlink(dir + "/ttyA", dir + "/by-id-radio");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ExpandPorts, GlobsAreSortedAndEveryDeviceComesOnce) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> expected;
  } cases[] = {
      {{"@/ttyB", "@/ttyA"}, {"@/ttyB", "@/ttyA"}},
      {{"@/tty*"}, {"@/ttyA", "@/ttyB", "@/ttyC"}},
      {{"@/ttyC", "@/tty?"}, {"@/ttyC", "@/ttyA", "@/ttyB"}},
      // A link to a device is that device.
      {{"@/by-id-radio", "@/ttyA"}, {"@/by-id-radio"}},
      {{"COM1", "com1"}, {"COM1"}},
      {{}, {}},
  };
  for (Case& c : cases) {
    for (auto* list : {&c.given, &c.expected}) {
      for (std::string& s : *list) {
        if (s[0] == '@') s = dir + s.substr(1);
      }
    }
    EXPECT_EQ(cli::ExpandPorts(c.given), c.expected);
  }
  EXPECT_THROW(cli::ExpandPorts({dir + "/none*"}), cli::UsageError);
}

}  // namespace
