// send --backup and update --backup: what the radio held is kept in FILE's history
// before anything is written, and a backup that cannot be made stops the send.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "files/files_fixture.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

constexpr int kRec = 26;

std::string Memory(const std::string& label) { return shelltest::LabelledMemory(label); }
std::string Label(const std::string& image, int record) {
  return shelltest::LabelOf(image, record);
}

class RadioBackup : public Shell {};

TEST_F(RadioBackup, WhatTheRadioHeldIsKeptFirstAndCanBeSentBack) {
  for (const char* command : {"send", "update"}) {
    SCOPED_TRACE(command);
    radio = virtualradio::Radio();
    std::filesystem::remove_all(m.dir + "/.history");
    m.WriteFile("FIELD.DAT", Memory("MINE"));
    EXPECT_EQ(Run({"send", "FIELD"}), 0) << err;
    // Programmed at the radio's keys since: only the radio has it.
    std::memcpy(radio.image + 4 * kRec + 8, "AT THE KEYS     ", 16);
    m.WriteFile("FIELD.DAT", Memory("NEW"));
    size_t versions = m.Ids("FIELD").size();
    EXPECT_EQ(Run({command, "--backup", "FIELD"}), 0) << err;
    EXPECT_NE(err.find(std::string("kept the radio's content before ") + command +
                       " on COM1 (/dev/ttyS0) as FIELD@"),
              std::string::npos)
        << err;
    EXPECT_EQ(Label(RadioImage(), 4), Label(Memory("NEW"), 4)) << "and then it was sent";
    std::vector<std::string> ids = m.Ids("FIELD");
    ASSERT_EQ(ids.size(), versions + 2) << "the radio's content, then FIELD's before the save";
    std::string radioHeld = m.Version("FIELD", ids[ids.size() - 2]);
    EXPECT_EQ(Label(radioHeld, 4), "AT THE KEYS     ");
    EXPECT_EQ(Label(radioHeld, 5), Label(Memory("MINE"), 5));
    EXPECT_EQ(m.history.ReplacedBy("FIELD", ids[ids.size() - 2]),
              std::string("radio's content before ") + command + " on COM1 (/dev/ttyS0)");

    EXPECT_EQ(Run({"send", "FIELD@2"}), 0) << err;
    EXPECT_EQ(Label(RadioImage(), 4), "AT THE KEYS     ") << "the backup goes back on the radio";
  }
}

TEST_F(RadioBackup, ABackupThatCannotBeMadeStopsTheSendBeforeAByte) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"dead radio", {"send", "--backup", "FIELD"}, "Unsuccessful"},
      {"cable pulled in the backup", {"update", "--backup", "FIELD"}, "Radio link failed!"},
      // The memory's lock lives in its hidden folder too: refused before the radio is
      // asked, as every writer is.
      {"history not writable",
       {"send", "--backup", "FIELD"},
       "cannot be locked against other programs"},
      {"file outside the data folder",
       {"send", "--backup", "OUTSIDE"},
       "a file outside the data folder has none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    radio = virtualradio::Radio();
    std::string why = c.why;
    if (why == "dead radio") radio.faults.noAnswer = true;
    if (why == "cable pulled in the backup") radio.faults.silentAfter = 4 + 3 * 50;
    std::filesystem::remove_all(m.dir + "/.history");
    if (why == "history not writable") m.WriteFile(".history", "not a folder");
    std::string outside = m.tempDir + "/outside/FIELD.DAT";
    std::filesystem::create_directories(m.tempDir + "/outside");
    m.WriteFile("FIELD.DAT", Memory("MINE"));
    ::chmod((m.dir + "/FIELD.DAT").c_str(), 0644);
    std::filesystem::copy_file(m.dir + "/FIELD.DAT", outside,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> args = c.args;
    if (args.back() == "OUTSIDE") args.back() = outside;
    EXPECT_EQ(Run(args), 1) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_TRUE(err.find("nothing was written to the radio") != std::string::npos ||
                err.find("nothing was changed") != std::string::npos)
        << err;
    EXPECT_EQ(radio.writes, 0);
    EXPECT_TRUE(m.ReadFile("FIELD.DAT") == Memory("MINE"));
    std::filesystem::remove_all(m.dir + "/.history");
  }
}

}  // namespace
