// The data folder as the environment names it.
#include "host/files/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/files/machine_environment.h"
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

}  // namespace
