// receive, send, update and verify from the shell against the virtual radio: each one's
// success, each link fault, a signal in the middle, and the read back.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/files_fixture.h"
#include "pc/uart.h"
#include "radio/link.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

// Bytes in one record of a memory image. As the tests below index them, records 0 to 99 are the
// channels, 100 to 109 the bank labels and 110 the header with the stamp, so the header starts at
// byte 110 * 26 = 2860.
constexpr int kRec = 26;

std::string Memory(const std::string& label) { return shelltest::LabelledMemory(label); }
std::string Label(const std::string& image, int record) {
  return shelltest::LabelOf(image, record);
}

class ShellTransfers : public Shell {
 protected:
  void ExpectPortGivenBack() {
    EXPECT_EQ(zq::LinkOpen, 0);
    EXPECT_FALSE(line().IsOpen());
    // Bits 0, 1 and 3 of a PC UART's modem control register are DTR, RTS and OUT2, which gates its
    // interrupt; all three must be down once the port is released.
    EXPECT_EQ(pc::uart(0).mcr() & 0x0B, 0);
  }
};

TEST_F(ShellTransfers, ReceiveWritesTheRadiosMemoryAndKeepsWhatTheFileHeld) {
  // Byte 8 is where the label of channel 1 begins; the text is exactly 16 characters, so no
  // terminating zero gets into the image.
  std::memcpy(radio.image + 8, "FROM THE RADIO  ", 16);
  m.WriteFile("FIELD.DAT", Memory("OLD"));
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  std::string file = m.ReadFile("FIELD.DAT");
  EXPECT_EQ(Label(file, 0), "FROM THE RADIO  ");
  EXPECT_EQ(radio.reads, 111);
  EXPECT_NE(out.find("received 111 records from the radio on COM1"), std::string::npos) << out;
  EXPECT_NE(err.find("Receiving: 111 of 111 records"), std::string::npos) << err;
  // The file existed before the receive, so its old content must have become the one version in
  // the history.
  ASSERT_EQ(m.Ids("FIELD").size(), 1u);
  EXPECT_TRUE(m.Version("FIELD", m.Ids("FIELD")[0]) == Memory("OLD"));
  ExpectPortGivenBack();
}

TEST_F(ShellTransfers, EveryLinkFaultIsToldInTheProgramsWordsWithWhatToDoAndFileStays) {
  struct Case {
    const char* fault;
    std::vector<std::string> args;
    const char* message;
    const char* next;
  } cases[] = {
      {"silent radio",
       {"receive", "FIELD"},
       "Attempting to link to radio... Unsuccessful!",
       "check that it is on"},
      {"wrong echo", {"receive", "FIELD"}, "Radio link failed!", "the link broke off"},
      {"pulled cable", {"receive", "FIELD"}, "Radio link failed!", "check the cable"},
      {"bad header",
       {"receive", "FIELD"},
       "Improper radio response!",
       "talks at 1200 baud (the default: there is no "},
      {"short answer",
       {"receive", "FIELD"},
       "Radio link failed!",
       "stopped after 17 of its 18 bytes: check the cable"},
      {"short answer",
       {"update", "--baud", "9600", "FIELD"},
       "Radio link failed!",
       "talks at 9600 baud (--baud) (--baud tries another speed)"},
      {"short answer", {"send", "FIELD"}, "Radio link failed!", "nothing was written"},
      {"silent radio",
       {"send", "FIELD"},
       "Attempting to link to radio... Unsuccessful!",
       "zq5270-cli ports"},
      {"bad header", {"update", "FIELD"}, "Improper radio response!", "nothing was written"},
      {"no port",
       {"receive", "--port", "COM2", "FIELD"},
       "Failure to initialize serial port!",
       "the port is not there"},
      {"busy port",
       {"receive", "--port", "COM2", "FIELD"},
       "COM2 (/dev/ttyS1) is in use by zq5270 (pid 77)\n",
       "try again once that transfer has ended"},
      {"no serial device",
       {"send", "--port", "COM2", "FIELD"},
       "COM2 (/dev/ttyS1) is no serial device\n",
       "must name a serial device"},
      {"permission denied",
       {"update", "--port", "COM2", "FIELD"},
       "COM2 (/dev/ttyS1): permission denied (group dialout)\n",
       "zq5270-cli ports"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault + std::string(" ") + c.args[0]);
    radio = virtualradio::Radio();
    std::string f = c.fault;
    if (f == "silent radio") radio.faults.noAnswer = true;
    if (f == "wrong echo") radio.faults.wrongEchoAt = 3;
    if (f == "pulled cable") radio.faults.silentAfter = 1 + 3 * 40;
    if (f == "bad header") radio.faults.badPriority = true;
    if (f == "short answer") radio.faults.shortAnswer = true;
    m.host.serial[1].present = !(c.args.size() > 2 && c.args[2] == "COM2");
    m.host.serial[1].problem = f == "busy port"           ? "in use by zq5270 (pid 77)"
                               : f == "permission denied" ? "permission denied (group dialout)"
                               : f == "no serial device"  ? "no serial device"
                                                          : "";
    m.WriteFile("FIELD.DAT", Memory("MINE"));
    EXPECT_EQ(Run(c.args), 1) << err;
    EXPECT_NE(err.find("zq5270-cli: COM"), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find(c.next), std::string::npos) << err;
    EXPECT_EQ(Label(m.ReadFile("FIELD.DAT"), 0), Label(Memory("MINE"), 0));
    EXPECT_TRUE(m.Ids("FIELD").empty())
        << "a transfer that wrote nothing to the radio leaves the file alone";
    EXPECT_EQ(radio.writes, 0);
    EXPECT_EQ(err.find("in part"), std::string::npos) << err;
    ExpectPortGivenBack();
  }
  radio = virtualradio::Radio();
  radio.faults.noAnswer = true;
  EXPECT_EQ(Run({"receive", "NEW"}), 1);
  EXPECT_NE(err.find("NEW.DAT was not made"), std::string::npos) << err;
  EXPECT_EQ(err.find("is as it was"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(m.dir + "/NEW.DAT"));
}

TEST_F(ShellTransfers, SendAndUpdateWriteTheRadioAndSaveTheFileWithItsStamp) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  EXPECT_EQ(Run({"send", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.writes, 111);
  EXPECT_EQ(Label(RadioImage(), 5), Label(Memory("MINE"), 5));
  std::string file = m.ReadFile("FIELD.DAT");
  // The stamp comes from the fake host's virtual clock, which starts at this moment, so the
  // expected text is the same on each run. It fills the 16 bytes of the header's label exactly.
  EXPECT_EQ(Label(file, 110), "05MAR24 14:07:09");
  EXPECT_EQ(Label(RadioImage(), 110), "05MAR24 14:07:09");
  EXPECT_NE(out.find("wrote 111 records"), std::string::npos) << out;

  EXPECT_EQ(Run({"update", "FIELD"}), 0) << err;
  // The stamps in file and radio now agree and no record is marked, so the count stays at 111.
  EXPECT_EQ(radio.writes, 111);
  EXPECT_NE(out.find("nothing to send"), std::string::npos) << out;

  file[size_t(7 * kRec + 8)] = '#';
  file[size_t(7 * kRec + 25)] |= 0x10;  // MARK_CHANGED, as an edit leaves it
  m.WriteFile("FIELD.DAT", file);
  // Two virtual seconds later the new stamp must differ from the one of the first send.
  m.host.Advance(2'000'000);
  EXPECT_EQ(Run({"update", "--port", "COM1", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.writes, 113) << "the record and the header";
  EXPECT_EQ(radio.image[7 * kRec + 8], '#');
  EXPECT_EQ(Label(m.ReadFile("FIELD.DAT"), 110), Label(RadioImage(), 110));
  // The mark has to be gone from the saved file, or the next update would send the record again.
  EXPECT_EQ(m.ReadFile("FIELD.DAT")[size_t(7 * kRec + 25)] & 0x10, 0);
}

TEST_F(ShellTransfers, UpdateProgressCountsTheRecordsItSends) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  radio.image[110 * kRec + 8] = 'X';
  EXPECT_EQ(Run({"update", "FIELD"}), 0) << err;  // another stamp: everything goes
  EXPECT_NE(err.find("Updating: 111 of 111 records\n"), std::string::npos) << err;
  std::string file = m.ReadFile("FIELD.DAT");
  file[size_t(7 * kRec + 25)] |= 0x10;  // MARK_CHANGED
  file[size_t(8 * kRec + 25)] |= 0x10;
  m.WriteFile("FIELD.DAT", file);
  m.host.Advance(2'000'000);
  EXPECT_EQ(Run({"update", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.writes, 114) << "two records and the header";
  // The total shown is that of this update, 2 marked records + 1 header = 3, and not the 111 of
  // the memory; the radio's own count goes from 111 to 114.
  EXPECT_NE(err.find("Updating: 3 of 3 records\n"), std::string::npos) << err;
}

TEST_F(ShellTransfers, ASendWhoseFileCannotBeSavedAfterwardsFails) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  ::chmod((m.dir + "/FIELD.DAT").c_str(), 0444);
  // The file is saved after the radio has been written, so a read-only file shows up when all 111
  // records are already out. The status is 1 although the radio took everything.
  EXPECT_EQ(Run({"send", "FIELD"}), 1);
  EXPECT_EQ(radio.writes, 111);
  EXPECT_NE(err.find("FIELD.DAT: could not be written"), std::string::npos) << err;
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), Memory("MINE"));
}

TEST_F(ShellTransfers, APulledCableDuringASendTellsWhatTheRadioMayHoldInPart) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  // 1 + 630 + 10 = 641 bytes: the opening byte, 30 whole packets of 21 bytes and 10 bytes of the
  // next one.
  radio.faults.silentAfter = 1 + 21 * 30 + 10;  // in the 31st packet
  EXPECT_EQ(Run({"send", "FIELD"}), 1);
  EXPECT_NE(err.find("Radio link failed!"), std::string::npos) << err;
  // Records count from 0, so the broken packet carries record 30; with ten channels to a bank that
  // is bank 30 / 10 + 1 = 4, channel 1.
  EXPECT_NE(err.find("30 records were written; the radio may hold Bank 4 channel 1 in part"),
            std::string::npos)
      << err;
  // Saved as the program saves it: what was sent is no longer marked.
  std::string file = m.ReadFile("FIELD.DAT");
  // Record 29 is the last one sent whole and loses its mark; record 30 broke off and keeps it, so
  // a later update still knows to send it.
  EXPECT_EQ(file[size_t(29 * kRec + 25)] & 0x10, 0);
  EXPECT_NE(file[size_t(30 * kRec + 25)] & 0x10, 0);
  ExpectPortGivenBack();
}

TEST_F(ShellTransfers, ASignalEndsAReceiveOrASendCleanly) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  radio.SetBaud(19200);  // answers take time, so the program waits for them
  terminateAfter = 1 + 3 * 50;
  EXPECT_EQ(Run({"receive", "FIELD"}), 130);
  EXPECT_NE(err.find("interrupted; the port is given back"), std::string::npos) << err;
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == Memory("MINE"));
  ExpectPortGivenBack();

  m.host.terminate = 0;
  radio = virtualradio::Radio();
  radio.SetBaud(19200);
  bytesToRadio = 0;
  terminateAfter = 1 + 21 * 10 + 5;
  // The radio holds the file's stamp, as after an earlier send of it.
  constexpr size_t kStamp = 110 * 26 + 8;
  std::string before = m.ReadFile("FIELD.DAT");
  std::memcpy(radio.image + kStamp, before.data() + kStamp, 16);
  EXPECT_EQ(Run({"send", "FIELD"}), 130);
  EXPECT_NE(err.find("the radio may hold Bank 2 channel 1 in part"), std::string::npos) << err;
  EXPECT_NE(err.find("so the next update sends everything"), std::string::npos) << err;
  EXPECT_EQ(radio.unlocks, 1) << "the unlock byte after the rest of the broken packet";
  ExpectPortGivenBack();
  m.host.terminate = 0;
  terminateAfter = -1;
  int written = radio.writes;
  EXPECT_EQ(Run({"update", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.writes - written, 111)
      << "the next update sends everything, as was said: " << out;

  m.host.terminate = 0;
  radio = virtualradio::Radio();
  radio.SetBaud(19200);
  bytesToRadio = 0;
  terminateAfter = 1 + 21 * 111 + 1 + 1 + 3 * 20;  // in the read back
  EXPECT_EQ(Run({"send", "--verify", "FIELD"}), 130);
  EXPECT_NE(err.find("interrupted; the port is given back"), std::string::npos) << err;
  ExpectPortGivenBack();
}

TEST_F(ShellTransfers, VerifyFindsWhatTheRadioStoredOtherwiseWhereAPlainSendSucceeds) {
  // A radio that keeps a byte of channel 1 other than it was sent, echoes all right.
  radio.onImageWritten = [this] {
    // Spoils the first label byte of channel 1 when the count of writes stands at 1, so the fault
    // strikes just once until a test sets the count back.
    if (radio.writes == 1) radio.image[8] = '#';
  };
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  EXPECT_EQ(Run({"send", "FIELD"}), 0) << "every echo was right: " << err;

  // Back to zero so that the second send meets the fault again. The third send below counts on
  // from 111, never passes 1 and therefore verifies.
  radio.writes = 0;
  EXPECT_EQ(Run({"send", "--verify", "FIELD"}), 1) << err;
  EXPECT_NE(
      out.find("Bank 1 channel 1: label sent \"MINE 0          \", read \"#INE 0          \""),
      std::string::npos)
      << out;
  EXPECT_NE(err.find("the radio holds 1 field(s) other than what was sent"), std::string::npos)
      << err;

  EXPECT_EQ(Run({"send", "--verify", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("read back 111 records: the radio holds what was sent"), std::string::npos)
      << out;
}

TEST_F(ShellTransfers, TwoMemoriesSentWithinOneSecondGetTwoStamps) {
  m.WriteFile("A.DAT", Memory("A"));
  m.WriteFile("B.DAT", Memory("B"));
  EXPECT_EQ(Run({"send", "A"}), 0) << err;
  EXPECT_EQ(Run({"send", "B"}), 0) << err;
  EXPECT_NE(Label(m.ReadFile("A.DAT"), 110), Label(m.ReadFile("B.DAT"), 110));
  // The radio holds B, so A's stamp does not match and all 111 records go. With equal stamps the
  // update would find nothing to send and leave B's channels in the radio.
  EXPECT_EQ(Run({"update", "--verify", "A"}), 0) << err;
  EXPECT_NE(out.find("wrote 111 records"), std::string::npos) << out;
  EXPECT_EQ(Label(RadioImage(), 0), Label(Memory("A"), 0));
}

TEST_F(ShellTransfers, UpdateVerifyWithNothingToSendReadsTheWholeRadioBack) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  EXPECT_EQ(Run({"send", "FIELD"}), 0) << err;
  std::memcpy(radio.image + 105 * kRec + 8, "AT THE KEYS     ", 16);  // the stamp stays
  int reads = radio.reads;
  EXPECT_EQ(Run({"update", "--verify", "FIELD"}), 1) << err;
  EXPECT_EQ(radio.reads - reads, 1 + 111 + 2)
      << "the header, then everything, then the record read different, until two reads agree";
  EXPECT_NE(out.find("nothing to send"), std::string::npos) << out;
  EXPECT_NE(out.find("Bank 6 label: text sent \"   BANK 6       \", read \"AT THE KEYS     \""),
            std::string::npos)
      << out;
  EXPECT_NE(err.find("the radio holds 1 field(s) other than what " + m.dir + "/FIELD.DAT holds"),
            std::string::npos)
      << err;
}

TEST_F(ShellTransfers, VerifyComparesTheWholeRadioWithTheFileInDiffsLines) {
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  EXPECT_EQ(Run({"send", "FIELD"}), 0) << err;
  std::string sent = m.ReadFile("FIELD.DAT");
  int reads = radio.reads;
  line().baud = 0;
  EXPECT_EQ(Run({"verify", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.reads - reads, 2 * 111) << "every record twice";
  EXPECT_EQ(line().baud, 1200u) << "the configuration's speed";
  EXPECT_NE(out.find("read back 111 records: the radio on COM1"), std::string::npos) << out;

  std::memcpy(radio.image + 99 * kRec + 8, "AT THE KEYS     ", 16);
  std::memcpy(radio.image + 109 * kRec + 8, "TENTH           ", 16);
  EXPECT_EQ(Run({"verify", "--port", "COM1", "FIELD"}), 1) << err;
  EXPECT_EQ(out,
            "channel 100 (bank 10 channel 10): label 'MINE 99' -> 'AT THE KEYS'\n"
            "bank 10: label '   BANK 0' -> 'TENTH'\n");

  radio.faults.silentAfter = radio.received + 1 + 3 * 5;
  EXPECT_EQ(Run({"verify", "FIELD"}), 2);
  EXPECT_NE(err.find("Radio link failed!"), std::string::npos) << err;
  EXPECT_EQ(Run({"verify", "NONE"}), 2);
  EXPECT_EQ(Run({"verify", "--baud", "1000", "FIELD"}), 2);
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == sent) << "verify writes nothing";
  EXPECT_EQ(radio.writes, 111);
  ExpectPortGivenBack();
}

TEST_F(ShellTransfers, BaudSetsTheSpeedForOneRunAndTheConfigurationsIsNamed) {
  EXPECT_EQ(Run({"receive", "--baud", "9600", "FIELD"}), 0) << err;
  EXPECT_EQ(line().baud, 9600u);
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  EXPECT_EQ(line().baud, 1200u);

  // The length is given because the text has zero bytes: 2 for the code, 7 letters and a final
  // zero make 10. The literal is split because the letters D, E, F and A would otherwise be read
  // as part of the hex escape.
  m.WriteFile("ZQ5270.CFG", std::string("\x09\x00"
                                        "DEFAULT\0",
                                        10));  // a code with no speed
  EXPECT_EQ(Run({"receive", "FIELD"}), 1);
  EXPECT_NE(err.find("ZQ5270.CFG: its speed code 9 gives no speed; give one with --baud"),
            std::string::npos)
      << err;
  EXPECT_EQ(Run({"receive", "--baud", "2400", "FIELD"}), 0) << err;
  EXPECT_EQ(line().baud, 2400u);

  m.WriteFile("ZQ5270.CFG", std::string("\x05\x00"
                                        "DEFAULT\0",
                                        10));
  // The fault is there to bring out the advice that names the speed and where it came from; code 5
  // stands for 2400 baud.
  radio.faults.badPriority = true;
  EXPECT_EQ(Run({"receive", "FIELD"}), 1);
  EXPECT_NE(err.find("talks at 2400 baud (from " + m.dir + "/ZQ5270.CFG)"), std::string::npos)
      << err;
}

TEST_F(ShellTransfers, AReceiveIntoAFileThatIsNoMemoryIsRefusedBeforeTheLinkOpens) {
  m.WriteFile("NOTES.DAT", "a shopping list\n");
  EXPECT_EQ(Run({"receive", "NOTES"}), 1);
  EXPECT_NE(err.find("NOTES.DAT: not a memory file (16 bytes"), std::string::npos) << err;
  EXPECT_EQ(radio.received, 0);
  EXPECT_EQ(m.ReadFile("NOTES.DAT"), "a shopping list\n");
  // A file of no bytes has nothing to lose, so it is not refused as the 16-byte note is.
  m.WriteFile("EMPTY.DAT", "");
  EXPECT_EQ(Run({"receive", "EMPTY"}), 0) << "an empty file is filled: " << err;
}

TEST_F(ShellTransfers, AReadBackTakesNoEchoLeftOverFromTheWriteLinksLastByte) {
  radio.SetBaud(1200);  // each echo a byte's time late, as on a real line
  m.WriteFile("FIELD.DAT", Memory("MINE"));
  // The echo of the write link's last byte may still be on its way when the read link starts;
  // taken for part of an answer, it would spoil the read back.
  EXPECT_EQ(Run({"send", "--verify", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("read back 111 records: the radio holds what was sent"), std::string::npos)
      << out;
}

// Progress redrawn in place only where the terminal says it can clear a line.
TEST_F(ShellTransfers, ProgressOnADumbTerminalIsALinePerTenthWithoutControls) {
  struct Case {
    const char* term;  // nullptr: unset
    bool redrawn;
  } cases[] = {{"xterm-256color", true}, {"dumb", false}, {nullptr, false}};
  const char* was = std::getenv("TERM");
  // Copied because setenv and unsetenv may invalidate the pointer getenv returned; afterwards that
  // pointer is tested only for null.
  std::string saved = was ? was : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "unset");
    c.term ? ::setenv("TERM", c.term, 1) : ::unsetenv("TERM");
    // Non-blocking, so that drain ends when nothing is waiting instead of hanging the test's only
    // thread.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    int output = ::open((m.tempDir + "/out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    std::string seen;
    auto drain = [&] {
      char buf[4096];
      ssize_t n;
      while ((n = ::read(master, buf, sizeof buf)) > 0) seen.append(buf, size_t(n));
    };
    // Takes the place of the fixture's handler and so must still pass on the radio's answers. It
    // also empties the terminal, whose full buffer could otherwise block the program's writes with
    // nobody left to read them.
    line().onIdle = [&](int64_t t) {
      Drain(t);
      drain();
    };
    cli::SetOutputs(output, terminal);
    pc::MachineConfig config;
    config.dataDir = m.dir;
    config.tempDir = m.tempDir;
    // Called directly because Run would send standard error to a file, and the progress has to see
    // a terminal.
    EXPECT_EQ(cli::RunCompanion(m.host, config, {"receive", "FIELD"}), 0);
    cli::SetOutputs(1, 2);
    drain();
    ::close(output);
    ::close(terminal);
    ::close(master);
    // The handler above refers to variables of this iteration and must not outlive them.
    line().onIdle = [this](int64_t t) { Drain(t); };
    EXPECT_EQ(seen.find("\x1b[K") != std::string::npos, c.redrawn) << seen;
    if (!c.redrawn) {
      EXPECT_NE(seen.find("Receiving: 111 of 111 records"), std::string::npos) << seen;
    }
  }
  was ? ::setenv("TERM", saved.c_str(), 1) : ::unsetenv("TERM");
}

TEST_F(ShellTransfers, UsageMistakesEndWithStatusTwo) {
  for (std::vector<std::string> args : {std::vector<std::string>{"receive", "--port", "COM3"},
                                        {"verify", "A", "B"},
                                        {"send", "A", "B"},
                                        {"restore", "FIELD"}}) {
    EXPECT_EQ(Run(args), 2) << args[0];
    EXPECT_NE(err.find("Try 'zq5270-cli " + args[0] + " --help'."), std::string::npos) << err;
  }
  EXPECT_EQ(radio.received, 0);
}

}  // namespace
