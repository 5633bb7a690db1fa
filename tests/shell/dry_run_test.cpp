// --dry-run on every subcommand that writes a memory: what would change, in diff's
// words, the very lines the real run then prints; nothing written, not even a version;
// and refused, as the real run is, while zq5270 holds the memory.
#include <unistd.h>

#include "files/files_fixture.h"
#include "host/safety/memory_locks.h"
#include "pc/file_sharing.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

constexpr size_t kRec = 26;

// Channels 1-3 in bank 1 (channel 1 the priority), channel 11 secure in bank 2; banks 1
// and 2 enabled.
std::string Memory() {
  filestest::ImageBytes image;
  const char* labels[] = {"CHARLIE", "alpha", "BRAVO"};
  for (int r = 0; r < 3; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, labels[r]);
  }
  image.Flags(10, zq::FLAG_HAS_FREQ | zq::FLAG_SECURE);
  image.Freq(10, 4625625);
  image.Label(10, "UHF");
  std::string bytes = image.str();
  bytes[110 * kRec + 24] = 0x03;
  return bytes;
}

// Every writer with a change to make, and a line of what it changes. (An import says
// how many channels it took, not each change.)
struct Writer {
  std::vector<std::string> args;
  const char* line;
  bool printsChanges = true;
};
std::vector<Writer> Writers(const std::string& csv, const std::string& first) {
  return {
      {{"set", "FIELD", "2,3", "--lockout", "yes"}, "channel 2 (bank 1 channel 2): L/O no -> yes"},
      {{"clear", "FIELD", "3"}, "channel 3 (bank 1 channel 3): frequency 146.5700 -> --------"},
      {{"swap", "FIELD", "1", "11"}, "priority: channel 1 (bank 1 channel 1) -> channel 11"},
      {{"copy", "OTHER", "11", "FIELD", "--at", "21"}, "bank 3: enabled no -> yes"},
      {{"sort", "FIELD", "--by", "label"}, "channel 1 (bank 1 channel 1): frequency 146.5200 -> "},
      {{"bank", "FIELD", "2", "--label", "UHF SIDE"}, "bank 2: label '   BANK 2' -> 'UHF SIDE'"},
      {{"restore", "FIELD", first}, "channel 5 (bank 1 channel 5): frequency 146.6000 -> --------"},
      {{"import", csv, "FIELD"},
       "channel 4 (bank 1 channel 4): frequency -------- -> 147.0000",
       false},
  };
}

class Preview : public Shell {
 protected:
  std::string now, first;
  // FIELD with one version (Memory()) and channel 5 set since.
  void Prepare() {
    m.WriteFile("FIELD.DAT", Memory());
    m.WriteFile("OTHER.DAT", Memory());
    m.WriteFile("in.csv", "Location,Frequency,Name\n4,147.0000,NEW\n");
    ASSERT_EQ(Run({"set", "FIELD", "5", "--frequency", "146.6"}), 0) << err;
    now = m.ReadFile("FIELD.DAT");
    first = m.Ids("FIELD").at(0);
  }
};

TEST_F(Preview, EveryWriterPreviewsWhatItThenDoesAndWritesNothing) {
  Prepare();
  for (const Writer& w : Writers(m.dir + "/in.csv", first)) {
    SCOPED_TRACE(w.args[0]);
    m.WriteFile("FIELD.DAT", now);
    size_t versions = m.Ids("FIELD").size();
    std::vector<std::string> dry = w.args;
    dry.push_back("--dry-run");
    ASSERT_EQ(Run(dry), 0) << err;
    std::string preview = out;
    EXPECT_NE(preview.find(w.line), std::string::npos) << preview << err;
    EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
    EXPECT_TRUE(m.ReadFile("FIELD.DAT") == now) << "the dry run wrote";
    EXPECT_EQ(m.Ids("FIELD").size(), versions) << "the dry run kept a version";

    ASSERT_EQ(Run(w.args), 0) << err;
    if (w.printsChanges) {
      EXPECT_EQ(out.substr(0, preview.size()), preview) << "the run differs";
    }
    EXPECT_FALSE(m.ReadFile("FIELD.DAT") == now);
  }
}

TEST_F(Preview, ADryRunThatWouldChangeNothingSaysSo) {
  Prepare();
  EXPECT_EQ(Run({"set", "FIELD", "1", "--label", "CHARLIE", "--dry-run"}), 0) << err;
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("nothing to change"), std::string::npos) << err;
  EXPECT_EQ(Run({"restore", "FIELD", "1"}), 0) << err;
  EXPECT_EQ(Run({"restore", "FIELD", "2", "--dry-run"}), 0) << err;  // what it has now
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("holds version"), std::string::npos) << err;
}

class HeldMemory : public Preview {
 protected:
  host::MemoryLocks companion{"zq5270-cli"};
  host::MemoryLocks program{"zq5270"};
  void SetUp() override {
    Preview::SetUp();
    pc::BindFileSharing(&companion);
  }
  void TearDown() override { pc::BindFileSharing(nullptr); }
};

TEST_F(HeldMemory, ADryRunIsRefusedAsTheRunWouldBeWhileZq5270HoldsTheMemory) {
  Prepare();
  ASSERT_EQ(program.Hold(m.dir + "/FIELD.DAT").text, "");
  for (const Writer& w : Writers(m.dir + "/in.csv", first)) {
    SCOPED_TRACE(w.args[0]);
    std::vector<std::string> dry = w.args;
    dry.push_back("--dry-run");
    EXPECT_EQ(Run(dry), 1);
    EXPECT_NE(err.find("open in zq5270 (pid " + std::to_string(getpid()) + ")"), std::string::npos)
        << err;
    EXPECT_EQ(out, "") << "a change shown that cannot be made";
    EXPECT_EQ(Run(w.args), 1) << "the run itself";
  }
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == now);
}

}  // namespace
