// Each version says what replaced it: the companion's command as typed, without the
// memory it named, and the full-screen program's F3, F6 and plain saves; history counts
// every line diff would print, bank labels and header included; restore prints what it
// changes.
#include "files/files_fixture.h"
#include "host/safety/program_saves.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

enum : uint8_t { kF3 = 61, kF5 = 63, kF6 = 64, kF7 = 65, kF9 = 67 };

// One channel, labelled; banks 1, 2 and 3 enabled.
std::string Memory(const std::string& label) {
  std::string bytes = filestest::OneChannelMemory(label);
  bytes[110 * 26 + 24] = 0x07;
  return bytes;
}

// The REPLACED BY column of history, newest first ("" for a version without a note).
std::vector<std::string> ReplacedBy(const std::string& listing) {
  std::vector<std::string> out;
  size_t column = listing.find("REPLACED BY");
  size_t at = listing.find('\n') + 1;
  while (at < listing.size()) {
    size_t end = listing.find('\n', at);
    std::string line = listing.substr(at, end - at);
    out.push_back(line.size() > column ? line.substr(column) : "");
    at = end + 1;
  }
  return out;
}

TEST_F(Shell, EachVersionSaysWhichCommandReplacedIt) {
  m.WriteFile("FIELD.DAT", Memory("FIRST"));
  m.WriteFile("in.csv", "Location,Frequency,Name\n4,147.0000,NEW\n");
  std::vector<std::vector<std::string>> commands = {
      {"set", "FIELD", "1", "--lockout", "yes"},
      {"set", "FIELD", "1", "--label", "2M SIMPLEX"},
      {"send", "FIELD"},
      {"import", m.dir + "/in.csv", "FIELD"},
      {"copy", "FIELD", "1", "FIELD", "--at", "9"},  // the source named as the target
      {"bank", "FIELD", "2", "--label", "UHF"},
  };
  for (const auto& c : commands) ASSERT_EQ(Run(c), 0) << c[0] << ": " << err;
  std::string oldest = m.Ids("FIELD").front();
  ASSERT_EQ(Run({"restore", "FIELD", oldest}), 0) << err;

  ASSERT_EQ(Run({"history", "FIELD"}), 0) << err;
  EXPECT_EQ(ReplacedBy(out), (std::vector<std::string>{
                                 "restore " + oldest,
                                 "bank 2 --label UHF",
                                 "copy FIELD 1 --at 9",
                                 "import " + m.dir + "/in.csv",
                                 "send (new stamp)",
                                 "set 1 --label '2M SIMPLEX'",
                                 "set 1 --lockout yes",
                             }))
      << out;
  ASSERT_EQ(Run({"history", "--json", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("\"replaced_by\": \"set 1 --lockout yes\""), std::string::npos) << out;
}

TEST_F(Shell, DifferentCountsBankLabelsBanksAndTheHeaderAndRestoreSaysWhatItChanges) {
  m.WriteFile("FIELD.DAT", Memory("FIRST"));
  ASSERT_EQ(Run({"bank", "FIELD", "2", "--label", "UHF"}), 0) << err;
  ASSERT_EQ(Run({"history", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("         1          1  bank 2 --label UHF\n"), std::string::npos) << out;
  ASSERT_EQ(Run({"bank", "FIELD", "3", "--disable"}), 0) << err;
  ASSERT_EQ(Run({"history", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("         1          2  bank 2 --label UHF\n"), std::string::npos) << out;

  ASSERT_EQ(Run({"restore", "FIELD", "2"}), 0) << err;
  EXPECT_EQ(out.substr(0, out.find("restored")),
            "bank 2: label 'UHF' -> '   BANK 2'\nbank 3: enabled no -> yes\n")
      << out;
  EXPECT_NE(out.find("restored " + m.dir + "/FIELD.DAT from version "), std::string::npos) << out;
}

TEST_F(Shell, TheProgramsSavesSayWhatTheyWereFor) {
  host::ProgramSaves saves("zq5270", m.history);
  m.WriteFile("DEFAULT.DAT", Memory("BEFORE"));
  m.host.Ext(kF3);  // the radio's memory replaces it, saved at the exit
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  m.Reboot();
  m.host.Then([] {
    zq::MemoryImage[0].Label[0] = '#';
    zq::ImageChanged = 1;
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  m.Reboot();
  m.host.Ext(kF7);
  m.host.Ext(kF6);
  m.host.Keys("y\x1b\x1b");
  m.Run();

  ASSERT_EQ(Run({"history", "DEFAULT"}), 0) << err;
  EXPECT_EQ(ReplacedBy(out),
            (std::vector<std::string>{"F6 delete", "saved by zq5270", "F3 receive"}))
      << out;
}

// A transfer is named by what came of it on the link, not by its key: one that failed
// or had nothing to send changed nothing, and is in no note; a send the radio did not
// take whole still stamped the memory, and says so.
TEST_F(Shell, TheProgramsNotesNameOnlyTheTransfersThatChangedTheMemory) {
  struct Case {
    const char* what;
    std::vector<uint8_t> keys;
    bool noAnswer;
    int64_t silentAfter;  // bytes, or -1
    const char* note;
  } cases[] = {
      {"a receive from no radio, then an edit", {kF3}, true, -1, "saved by zq5270"},
      {"a receive cut short, then an edit", {kF3}, false, 1 + 3 * 40, "saved by zq5270"},
      {"a whole receive", {kF3}, false, -1, "F3 receive"},
      {"a whole send", {kF9}, false, -1, "F9 send (new stamp)"},
      {"a send cut short", {kF9}, false, 1 + 21 * 5, "F9 send, broken off (new stamp)"},
      {"a send, then an update with nothing to send", {kF9, kF5}, false, -1, "F9 send (new stamp)"},
      {"a receive, then an update of the edit",
       {kF3, kF5},
       false,
       -1,
       "F3 receive, F5 update (new stamp)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    host::ProgramSaves saves("zq5270", m.history);
    radio = virtualradio::Radio();
    radio.faults.noAnswer = c.noAnswer;
    radio.faults.silentAfter = c.silentAfter;
    m.WriteFile("DEFAULT.DAT", Memory("BEFORE " + std::to_string(++n)));  // a version each
    m.Reboot();
    for (uint8_t key : c.keys) {
      m.host.Ext(key);
      if (key == kF3) {
        // An edit after the receive, saved with it at the exit.
        m.host.Then([] {
          zq::MemoryImage[0].Label[0] = '#';
          zq::SetMarks(zq::MemoryImage[0], zq::MARK_CHANGED);
          zq::ImageChanged = 1;
        });
      }
    }
    m.host.Keys("\x1b");
    m.Run();
    ASSERT_EQ(Run({"history", "DEFAULT"}), 0) << c.what << ": " << err;
    EXPECT_EQ(ReplacedBy(out).front(), c.note) << c.what << "\n" << out;
  }
}

// The companion's send and update say the same of theirs.
TEST_F(Shell, ASendOrUpdateTheRadioDidNotTakeWholeSaysSo) {
  for (const char* command : {"send", "update"}) {
    m.WriteFile("FIELD.DAT", Memory("FIRST"));
    ASSERT_EQ(Run({"set", "FIELD", "1", "--label", "SECOND"}), 0) << err;  // for update
    radio = virtualradio::Radio();
    // After the probe, the header's read (for both from here) and one packet of two.
    radio.faults.silentAfter = 1 + 3 + 21;
    EXPECT_EQ(Run({command, "FIELD"}), 1) << command;
    ASSERT_EQ(Run({"history", "FIELD"}), 0) << err;
    EXPECT_EQ(ReplacedBy(out).front(), std::string(command) + ", broken off (new stamp)") << out;
  }
}

}  // namespace
