// The data folder as the environment names it.
#include "host/files/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/files/machine_environment.h"
#include "host/safety/safety_net.h"
#include "support/machine.h"

namespace {

TEST(DataDir, APathThroughAMissingFolderAndDotDotNamesTheFolderMeant) {
  test::TestMachine m;
  std::filesystem::create_symlink(m.dir, m.tempDir + "/link");
  struct Case {
    std::string given, expected;
  } cases[] = {
      {m.tempDir + "/missing/../data", m.tempDir + "/data"},
      {m.tempDir + "/missing/../new/", m.tempDir + "/new"},
      {"missing/../here", "here"},
      {"missing/..", "."},
      // A path the system can follow stays as it is, links and all.
      {m.tempDir + "/link/..", m.tempDir + "/link/.."},
      {m.dir + "/", m.dir + "/"},
      {".", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DataDirPath(c.given), c.expected) << c.given;

  ::setenv("ZQ5270_DIR",
           (m.tempDir + "/gone/../" + std::filesystem::path(m.dir).filename().string()).c_str(), 1);
  EXPECT_EQ(host::MachineConfigFromEnvironment().dataDir,
            m.tempDir + "/" + std::filesystem::path(m.dir).filename().string());
  ::unsetenv("ZQ5270_DIR");
}

// Recovery copies go to a folder only the user can write, never to a shared /tmp where
// another user's files at predictable names could keep them out.
TEST(StateFolder, CopiesGoToAPrivateFolderOfTheUsersOwn) {
  test::TestMachine m;
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  ::setenv("HOME", m.tempDir.c_str(), 1);
  struct Case {
    const char* state;  // nullptr: unset
    std::string folder;
  } cases[] = {
      {nullptr, m.tempDir + "/.local/state/zq5270"},
      {"relative/state", m.tempDir + "/.local/state/zq5270"},  // only an absolute one counts
      {"/srv/state", "/srv/state/zq5270"},
  };
  for (const Case& c : cases) {
    if (c.state) {
      ::setenv("XDG_STATE_HOME", c.state, 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    EXPECT_EQ(host::MachineConfigFromEnvironment().tempDir, c.folder) << (c.state ? c.state : "");
  }
  ::unsetenv("XDG_STATE_HOME");
  std::string folder = host::StateFolder();
  EXPECT_EQ(host::MakeStateFolder(folder), "");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::chmod(folder.c_str(), 0777);  // opened up by hand: made private again
  EXPECT_EQ(host::MakeStateFolder(folder), "");
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(m.tempDir + "/planted");
  std::filesystem::create_directory_symlink(m.tempDir + "/planted", folder);
  EXPECT_NE(host::MakeStateFolder(folder).find("not a folder of this user's"), std::string::npos);
  if (::geteuid() == 0) {
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    EXPECT_NE(host::MakeStateFolder(folder).find("not a folder of this user's"), std::string::npos);
  }
  if (savedState.empty()) {
    ::unsetenv("XDG_STATE_HOME");
  } else {
    ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  }
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
