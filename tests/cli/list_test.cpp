// list: the program's own listing on standard output, and the FILE operand's forms and
// failures, which every memory subcommand shares.
#include <sys/stat.h>

#include <algorithm>

#include "cli_fixture.h"
#include "support/full_memory.h"

namespace {

using clitest::CliTest;

// Holds the list command to the program's own printout: the program is driven by keys on the
// scripted host, and its printed bytes, with line ends converted, must equal the companion's
// output. The other tests cover how the FILE operand is found and how failures are told. The last
// two call RunCompanion themselves, because their output must go to a broken pipe or a full device
// and not to the files that Run opens.
enum : uint8_t { kF7 = 65, kF8 = 66 };

// The line ends a printer gets, as a pager wants them.
std::string WithLf(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // The LF after a CR is skipped so that the pair counts once: both "A\rB" and "A\r\nB" become
      // "A\nB".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST_F(CliTest, ListIsWhatF8PrintsWithLfLineEnds) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  for (uint8_t flags : {uint8_t(0x10), uint8_t(0x10 | 0x20)}) {  // CR alone, CR LF
    // The configuration is written before the restart and the printout is emptied after it, so
    // each pass compares only what was printed under its own flags.
    WriteConfig("SAMPLE", flags);
    m.Reboot();
    m.host.printed.clear();
    m.host.Ext(kF7);
    m.host.Ext(kF8);
    // The keys are queued before Run starts; the two Escs come last so that the program ends and
    // Run returns.
    m.host.Keys("\x1b\x1b");
    ASSERT_EQ(m.Run(), 0);
    // Without this, two empty outputs would compare equal and the test would prove nothing.
    ASSERT_FALSE(m.host.printed.empty());

    // No operand takes the configured name, a bare name is found whatever its case, and a path is
    // used as given; all three must reach the same memory.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "sample"}, {"list", m.dir + "/SAMPLE.DAT"}}) {
      clitest::Result r = Run(args);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out, WithLf(m.host.printed)) << args.back() << " flags " << int(flags);
    }
  }
}

TEST_F(CliTest, AMemoryByPathNeedsNoDosName) {
  m.WriteFile("field day 2024.dat", test::FullMemoryBytes());
  clitest::Result r = Run({"list", m.dir + "/field day 2024.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The heading has the name in upper case, beginning with its first eight characters, although no
  // such DOS name exists.
  EXPECT_EQ(r.out.rfind("File:  FIELD DA", 0), 0u);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\f'), 2);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(CliTest, FileOperandFailuresSayWhichFileAndChangeNothing) {
  // One byte less than the 2886 of a memory file, so the size check has to be exact.
  m.WriteFile("SHORT.DAT", std::string(2885, 'x'));
  m.WriteFile("BADCFG.CFG", "");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"list", "GONE"}, m.dir + "/GONE.DAT: file not found"},
      {{"show", "short"},
       m.dir + "/SHORT.DAT: not a memory file (2885 bytes, where a memory file has 2886)"},
      {{"export", m.dir + "/nowhere/x.dat"}, m.dir + "/nowhere/x.dat: file not found"},
      {{"list", m.dir}, m.dir + ": access denied"},
  };
  for (const Case& c : cases) {
    clitest::Result r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zq5270-cli: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(m.ReadFile("SHORT.DAT"), std::string(2885, 'x'));
}

TEST_F(CliTest, TheCurrentMemoryComesFromTheConfigurationWhichIsOnlyRead) {
  clitest::Result r = Run({"list"});  // no configuration: DEFAULT, as the program starts
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir + "/DEFAULT.DAT: file not found\n");
  EXPECT_FALSE(m.FileExists("ZQ5270.CFG"));

  // Five bytes where ten are needed: the command stops and names the file, and does not fall back
  // to DEFAULT as it does when there is no configuration.
  m.WriteFile("ZQ5270.CFG", "short");
  r = Run({"show"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir +
                       "/ZQ5270.CFG: improper configuration file (it must be 10 bytes)\n");
  EXPECT_EQ(m.ReadFile("ZQ5270.CFG"), "short");
  r = Run({"show", "SAMPLE"});  // a named memory does not need it
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir + "/SAMPLE.DAT: file not found\n");
}

TEST_F(CliTest, AReaderThatGoesAwayEndsTheListingQuietly) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  int fds[2];
  // With the reading end closed before anything is written, the first write to the pipe already
  // fails. A SIGPIPE left at its default would end the whole test process here.
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  cli::SetOutputs(fds[1], 2);
  {
    clitest::FixedClockHost cliHost(fds[1], m.host.Now());
    pc::MachineConfig config;
    config.dataDir = m.dir;
    config.tempDir = m.tempDir;
    EXPECT_EQ(cli::RunCompanion(cliHost, config, {"list", "SAMPLE"}), 1);
  }
  host::ResetSignalState();
  cli::SetOutputs(1, 2);
  ::close(fds[1]);
}

TEST_F(CliTest, AFullDiskIsAFailure) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  std::string errPath = m.tempDir + "/err";
  int err = ::open(errPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The error file stays open across the three runs, so their messages gather in it and are
  // compared together at the end.
  for (const char* sub : {"list", "show", "export"}) {
    cli::SetOutputs(full, err);
    clitest::FixedClockHost cliHost(full, m.host.Now());
    pc::MachineConfig config;
    config.dataDir = m.dir;
    config.tempDir = m.tempDir;
    EXPECT_EQ(cli::RunCompanion(cliHost, config, {sub, "SAMPLE"}), 1) << sub;
    host::ResetSignalState();
  }
  cli::SetOutputs(1, 2);
  ::close(full);
  ::close(err);
  EXPECT_EQ(Slurp(errPath), std::string() +
                                "zq5270-cli: standard output: No space left on device\n"
                                "zq5270-cli: standard output: No space left on device\n"
                                "zq5270-cli: standard output: No space left on device\n");
}

}  // namespace
