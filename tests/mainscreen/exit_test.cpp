// The ways out of the program: Esc, a termination signal, and a memory that cannot be
// written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "image_builder.h"
#include "memory/memory_image.h"
#include "pc/dos.h"
#include "support/machine.h"

namespace {

using test::RowText;

std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void ExpectScreenGivenBack() {
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(test::AttrAt(12, 40), 0x07);
}

TEST(Exit, EscSavesAndEndsWithZero) {
  test::TestMachine m;
  m.host.Keys("146.52\r\r\x1b");
  ASSERT_EQ(m.Run(), 0);
  ExpectScreenGivenBack();
  EXPECT_EQ(m.host.err, "");
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Freq(0), 1465200);
  EXPECT_EQ(m.ReadFile("ZQ5270.CFG").size(), 10u);
}

TEST(Exit, TerminationRunsTheExitSequence) {
  test::TestMachine m;
  m.host.Keys("146.52\r\r");
  m.host.Then([&] { m.host.terminate = 15; });
  m.host.Keys("1");
  ASSERT_EQ(m.Run(), 128 + 15);
  ExpectScreenGivenBack();
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Freq(0), 1465200);
  EXPECT_EQ(got.Label(0), "146.5200 MHZ    ");
}

// A memory file of the wrong length is never overwritten, so the save at exit fails.
class UnsavableMemory : public ::testing::Test {
 protected:
  void SetUp() override { m.WriteFile("DEFAULT.DAT", std::string(2885, 'x')); }

  void ExpectReported() {
    const std::string& err = m.host.err;
    EXPECT_NE(err.find("C:\\DEFAULT.DAT"), std::string::npos) << err;
    EXPECT_NE(err.find(m.dir), std::string::npos) << err;
    EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), std::string(2885, 'x'));
    for (char c : err) EXPECT_TRUE(c == '\n' || (unsigned char)c >= 0x20) << int(c);
    // The unsaved memory was kept, and the message says where.
    size_t at = err.find("kept in ");
    ASSERT_NE(at, std::string::npos) << err;
    size_t end = err.find(".\n", at);
    std::string where = err.substr(at + 8, end - at - 8);
    mstest::Image kept;
    kept.bytes = ReadHostFile(where);
    ASSERT_EQ(kept.bytes.size(), size_t(mstest::kImageSize)) << where;
    EXPECT_EQ(kept.Freq(0), 1465200);
  }

  test::TestMachine m;
};

TEST_F(UnsavableMemory, EscReportsTheLossAndEndsNonZero) {
  m.host.Keys("146.52\r\r\x1b");
  EXPECT_EQ(m.Run(), 2);
  ExpectScreenGivenBack();
  ExpectReported();
}

TEST_F(UnsavableMemory, TerminationReportsTheLossToo) {
  m.host.Keys("146.52\r\r");
  m.host.Then([&] { m.host.terminate = 1; });
  m.host.Keys("1");
  EXPECT_EQ(m.Run(), 2);
  ExpectReported();
}

TEST_F(UnsavableMemory, ASignalDuringTheExitCutsNothingShort) {
  m.host.Keys("146.52\r\r\x1b");
  // The signal comes while the exit sequence sounds the error tone of the failed save.
  m.host.serial[0].onIdle = [this](int64_t) {
    if (m.host.StepsLeft() == 0 && zq::ImageChanged) m.host.terminate = 15;
  };
  EXPECT_EQ(m.Run(), 2);
  EXPECT_EQ(m.host.terminate, 15);
  ExpectReported();
}

TEST(Exit, ConfigurationThatCannotBeWrittenIsReportedAndKept) {
  test::TestMachine m;
  // A fresh directory: the new configuration must be written at exit. Take its file
  // away from under the program (the only file open while the editor waits).
  m.host.Then([] {
    for (int handle = 5; handle < 40; ++handle) pc::DosClose(handle);
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(m.Run(), 2);
  ExpectScreenGivenBack();
  const std::string& err = m.host.err;
  EXPECT_NE(err.find("C:\\ZQ5270.CFG"), std::string::npos) << err;
  size_t at = err.find("kept in ");
  ASSERT_NE(at, std::string::npos) << err;
  std::string where = err.substr(at + 8, err.find(".\n", at) - at - 8);
  EXPECT_EQ(ReadHostFile(where), std::string("\x04\x10"
                                             "DEFAULT\0",
                                             10));
}

}  // namespace
