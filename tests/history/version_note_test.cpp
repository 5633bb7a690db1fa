// The note beside each version: one line of printable text, whatever the reason held;
// gone with its version when the oldest are dropped; a link or a FIFO where a note would
// go is left alone, and the version is kept all the same.
#include "host/safety/version_note.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/files_fixture.h"
#include "history_fixture.h"

namespace {

using historytest::HistoryMachine;
namespace fs = std::filesystem;

std::string Memory(const std::string& label) { return filestest::OneChannelMemory(label); }

TEST(VersionNote, ANoteIsOneLineOfPrintableTextAndGoesWithItsVersion) {
  HistoryMachine m;
  std::string reason;
  m.history.SetReason([&reason] { return reason; });
  struct Case {
    std::string reason, noted;
  } cases[] = {
      {"set 7 --label GATE", "set 7 --label GATE"},
      {"import \x1b[31mred.csv\nrm -rf", "import ?[31mred.csv?rm -rf"},
      {"bank 1 --label 'M\xc3\xbcnchen' \xc2\x9b"
       "2J \xff",
       "bank 1 --label 'M\xc3\xbcnchen' ?2J ?"},
      {std::string(300, 'x'), std::string(host::kVersionNoteSize, 'x')},
      {"", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    reason = c.reason;
    ASSERT_TRUE(m.history.Keep("AIR", Memory("V" + std::to_string(n++))));
    EXPECT_EQ(m.history.ReplacedBy("AIR", m.Ids("AIR").back()), c.noted);
  }
  EXPECT_FALSE(fs::exists(m.dir + "/.history/AIR/" + m.Ids("AIR").back() + ".TXT"));

  reason = "later";
  for (int i = 0; i < 50; ++i) m.history.Keep("AIR", Memory("W" + std::to_string(i)));
  size_t notes = 0;
  for (const auto& e : fs::directory_iterator(m.dir + "/.history/AIR")) {
    notes += e.path().extension() == ".TXT";
  }
  EXPECT_EQ(notes, 50u) << "the notes of dropped versions are dropped with them";
}

TEST(VersionNote, ALinkOrAFifoWhereANoteWouldGoIsLeftAlone) {
  HistoryMachine m;
  m.history.SetReason([] { return std::string("set 1 --label X"); });
  std::string folder = m.dir + "/.history/AIR";
  fs::create_directories(folder);
  std::ofstream(m.tempDir + "/target") << "mine";
  fs::create_symlink(m.tempDir + "/target", folder + "/1-20240305-140709.TXT");
  ASSERT_EQ(::mkfifo((folder + "/2-20240305-140709.TXT").c_str(), 0644), 0);
  ASSERT_TRUE(m.history.Keep("AIR", Memory("ONE")));
  ASSERT_TRUE(m.history.Keep("AIR", Memory("TWO")));
  EXPECT_EQ(m.Ids("AIR").size(), 2u);
  for (const std::string& id : m.Ids("AIR")) EXPECT_EQ(m.history.ReplacedBy("AIR", id), "");
  EXPECT_TRUE(fs::is_symlink(folder + "/1-20240305-140709.TXT"));
  EXPECT_TRUE(fs::is_fifo(folder + "/2-20240305-140709.TXT"));
  std::ifstream target(m.tempDir + "/target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "mine");
}

}  // namespace
