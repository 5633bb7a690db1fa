// The companion's help, version and usage mistakes, all printed from the one table.
#include "cli/subcommand.h"
#include "cli_fixture.h"

namespace {

using clitest::CliTest;

TEST_F(CliTest, HelpListsEverySubcommandOfTheTable) {
  clitest::Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const cli::Subcommand& c : cli::Subcommands()) {
    EXPECT_NE(r.out.find(std::string(c.name) + "  "), std::string::npos) << c.name;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << c.name;
    clitest::Result one = Run({c.name, "--help"});
    EXPECT_EQ(one.status, 0) << c.name;
    std::string usage = std::string("Usage: zq5270-cli ") + c.name +
                        (*c.synopsis ? std::string(" ") + c.synopsis : "") + "\n";
    EXPECT_EQ(one.out.rfind(usage, 0), 0u) << one.out;
    // A FILE the synopsis requires has no meaning "without it".
    std::string synopsis = c.synopsis;
    bool required = synopsis.rfind("FILE", 0) == 0 || synopsis.find(" FILE") != std::string::npos;
    if (required) {
      EXPECT_EQ(one.out.find("without it, the program's current memory"), std::string::npos)
          << c.name;
    }
  }
}

TEST_F(CliTest, VersionPrintsOneLine) {
  clitest::Result r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("zq5270-cli ", 0), 0u);
  // The first newline has to be the last character, which makes it one line. With empty output
  // both sides would be npos and agree, so it is the prefix check above that demands text.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
}

TEST_F(CliTest, UsageMistakesSayWhatAndWhereHelpIs) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Once a subcommand is recognised the hint names its own help; before that, as with no arguments
  // or 'frobnicate', it points to the general help.
  const Case cases[] = {
      {{}, "zq5270-cli: no subcommand given\nTry 'zq5270-cli --help'.\n"},
      {{"frobnicate"}, "zq5270-cli: unknown subcommand 'frobnicate'\nTry 'zq5270-cli --help'.\n"},
      {{"--frob"}, "zq5270-cli: unknown option '--frob'\nTry 'zq5270-cli --help'.\n"},
      {{"list", "-x"}, "zq5270-cli: unknown option '-x'\nTry 'zq5270-cli list --help'.\n"},
      {{"list", "A", "B"}, "zq5270-cli: extra operand 'B'\nTry 'zq5270-cli list --help'.\n"},
      {{"diff", "A"}, "zq5270-cli: missing operand\nTry 'zq5270-cli diff --help'.\n"},
      {{"export", "-o"},
       "zq5270-cli: option '-o' needs a value\nTry 'zq5270-cli export --help'.\n"},
      {{"import", "in.csv", "--at", "0"},
       "zq5270-cli: --at wants a channel from 1 to 100, not '0'\n"
       "Try 'zq5270-cli import --help'.\n"},
      {{"show", "NINECHARS"},
       "zq5270-cli: 'NINECHARS' is no memory name (up to 8 letters and digits) or path\n"
       "Try 'zq5270-cli show --help'.\n"},
      {{"ports", "extra"}, "zq5270-cli: extra operand 'extra'\nTry 'zq5270-cli ports --help'.\n"},
  };
  for (const Case& c : cases) {
    clitest::Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// Status 1, not the 2 of a usage mistake, shows that parsing succeeded and the run failed only on
// the file.
TEST_F(CliTest, HelpAfterDoubleDashIsAnOperand) {
  clitest::Result r = Run({"show", "--", "--help"});
  EXPECT_EQ(r.status, 1);  // the memory --HELP.DAT, which is not there
  EXPECT_NE(r.err.find("/--HELP.DAT: file not found\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
