// What Tab completion offers, worked out from the subcommand table: every kind of word
// the companion takes, and every option its help names.
#include "cli/completion.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ports.h"
#include "cli/subcommand.h"
#include "cli_fixture.h"
#include "host/safety/safety_net.h"
#include "support/full_memory.h"

namespace {

class Completing : public clitest::CliTest {
 protected:
  void SetUp() override {
    safety.Bind();
    m.WriteFile("FIELD.DAT", test::FullMemoryBytes());
    m.WriteFile("airshow.dat", test::FullMemoryBytes());
    m.WriteFile("NOTES.TXT", "not a memory");
    history.Keep("FIELD", test::FullMemoryBytes());
    history.Keep("FIELD", std::string(test::FullMemoryBytes()).replace(100, 1, "x"));
  }
  void TearDown() override { cli::SearchedPortRoots() = {}; }

  // The words offered (and ":files"), as the completion scripts read them.
  std::vector<std::string> Offered(std::vector<std::string> words) {
    words.insert(words.begin(), "--complete");
    clitest::Result r = Run(words);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> offered;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      offered.push_back(line.substr(0, line.find('\t')));
    }
    return offered;
  }

  host::SafetyNet safety{
      {m.dir, "zq5270-cli", m.tempDir, [this] { return m.host.Now(); }, [](const std::string&) {}}};
  host::MemoryHistory& history = safety.history();
};

using Words = std::vector<std::string>;

TEST_F(Completing, EachKindOfWordOffersWhatTheCompanionTakesThere) {
  struct Case {
    Words words, offered;
  } cases[] = {
      {{"sh"}, {"show"}},
      {{"he"}, {"help"}},
      {{"--v"}, {"--version"}},
      {{"help", "im"}, {"import"}},
      {{"sort", "FIELD", "--"}, {"--by", "--bank", "--dry-run", "--help"}},
      {{"sort", "FIELD", "--by", ""}, {"frequency", "label"}},
      {{"sort", "FIELD", "--by=l"}, {"--by=label"}},
      {{"set", "FIELD", "3", "--lockout", ""}, {"yes", "no"}},
      {{"bank", "FIELD", "2", "--e"}, {"--enable"}},
      {{"receive", "--baud", "1"}, {"110", "150", "1200", "19200"}},
      {{"send", "--baud", "9600", "--v"}, {"--verify"}},
      {{"show", ""}, {"AIRSHOW", "FIELD", ":files"}},
      {{"show", "fi"}, {"FIELD", ":files"}},  // without regard to case
      {{"show", "--json", "A"}, {"AIRSHOW", ":files"}},
      {{"show", "FIELD@"}, {"FIELD@1", "FIELD@2"}},
      {{"diff", "FIELD@1", "FIELD@2"}, {"FIELD@2"}},
      {{"copy", "FIELD@"}, {"FIELD@1", "FIELD@2"}},
      {{"copy", "FIELD@1", "1-10", "AIR"}, {"AIRSHOW", ":files"}},
      {{"restore", "FIELD", ""}, {"1", "2"}},
      {{"restore", "AIRSHOW", ""}, {}},  // no versions kept
      {{"import", "x.csv", "--at", ""}, {}},
      {{"import", ""}, {":files"}},
      {{"export", "FIELD", "-o", ""}, {":files"}},
      {{"set", "FIELD", ""}, {}},  // CHANNELS: nothing to guess
      {{"nosuch", ""}, {}},
      // Words that name nothing the companion can take offer nothing, and fail nothing.
      {{"show", "/nonexistent/x.dat@"}, {}},
      {{"show", "FIELD@@"}, {}},
      {{"show", "\x1b[2J@"}, {}},
      {{"restore", "a/b/c", ""}, {}},
      {{"--complete", ""}, {}},
      {{"list", "FIELD", ""}, {}},  // no more operands
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Offered(c.words), c.offered) << ::testing::PrintToString(c.words);
  }
}

TEST_F(Completing, PortsAreComOneAndTwoAndEachAdapterByItsStableName) {
  namespace fs = std::filesystem;
  std::string dev = m.tempDir + "/dev";
  fs::create_directories(dev + "/serial/by-id");
  std::ofstream(dev + "/ttyUSB0") << "";
  fs::create_symlink("../../ttyUSB0", dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0");
  std::ofstream(dev + "/ttyUSB1\x1b[2J") << "";  // a name no command line should get raw
  cli::SearchedPortRoots() = {dev, m.tempDir + "/sys"};
  EXPECT_EQ(Offered({"receive", "--port", ""}),
            (Words{"COM1", "COM2", dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0"}));
  EXPECT_EQ(Offered({"verify", "--port", "c"}), (Words{"COM1", "COM2"}));
}

// The options each subcommand's synopsis and help name, all offered after "-": a new option in the
// table needs nothing more for completion to offer it.
TEST_F(Completing, EveryOptionOfEverySubcommandsHelpIsOffered) {
  std::regex option(R"((^|[\s\[|,])(--?[a-z][a-z-]*))");
  for (const cli::Subcommand& c : cli::Subcommands()) {
    // The synopsis and the lines of the help that begin with an option (the prose
    // around them may mention the options of others).
    std::string help = c.synopsis;
    std::istringstream lines(c.details);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  -", 0) == 0) help += "\n" + line.substr(0, line.find("  ", 2));
    }
    std::set<std::string> named;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
      named.insert((*it)[2]);
    }
    Words offered = Offered({c.name, "-"});
    for (const std::string& name : named) {
      EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end())
          << c.name << " " << name;
    }
  }
}

TEST_F(Completing, HelpSubcommandIsTheSubcommandsOwnHelp) {
  for (const cli::Subcommand& c : cli::Subcommands()) {
    clitest::Result viaHelp = Run({"help", c.name});
    clitest::Result own = Run({c.name, "--help"});
    EXPECT_EQ(viaHelp.status, 0) << c.name;
    EXPECT_EQ(viaHelp.out, own.out) << c.name;
  }
  EXPECT_EQ(Run({"help"}).out, Run({"--help"}).out);
  clitest::Result r = Run({"help", "nosuch"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown subcommand 'nosuch'"), std::string::npos) << r.err;
}

}  // namespace
