// The printer bindings: a file appended to, a command fed on its standard input.
#include "host/printer/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/printer/printer_command.h"
#include "host/printer/printer_status.h"
#include "host/terminal/terminal_host.h"
#include "pc/host.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/printer_bios.h"

namespace {

constexpr uint8_t kReady = pc::PRN_SELECTED | pc::PRN_NOT_BUSY;
constexpr uint8_t kBusy = pc::PRN_SELECTED;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zqprinter.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Read(const std::string& name) {
    std::ifstream f(dir + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Asks again while the answer is busy, sleeping as the host does (at most 10 s).
  template <class Ask>
  static uint8_t UntilNotBusy(host::Printer& p, Ask ask) {
    uint8_t status = ask();
    for (int i = 0; i < 1000 && status == kBusy; ++i) {
      short events = 0;
      int fd = p.WaitFd(&events);
      struct pollfd w = {fd, events, 0};
      poll(&w, fd >= 0 ? 1 : 0, 10);
      status = ask();
    }
    return status;
  }
  static uint8_t Print(host::Printer& p, const std::string& bytes) {
    uint8_t status = p.Init();
    if (status != kReady) return status;
    for (unsigned char c : bytes) {
      status = UntilNotBusy(p, [&] { return p.Write(c); });
      if (status != kReady) return status;
    }
    status = UntilNotBusy(p, [&] { return p.Finish(); });
    p.EndJob();
    return status;
  }
  static bool Gone(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    return stat.empty() || stat.find(") Z") != std::string::npos;
  }
  static double SecondsOf(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  std::string dir;
};

TEST_F(PrinterTest, FileReceivesBytesExactlyAndIsAppendedTo) {
  std::string path = dir + "/printer.txt";
  { std::ofstream(path, std::ios::binary) << "before"; }
  auto p = host::MakePrinter(path.c_str());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Print(*p, "A\rB\r\n\f"), kReady);
  EXPECT_EQ(Print(*p, std::string("C\0\r", 3)), kReady);
  EXPECT_EQ(Read("printer.txt"), std::string("beforeA\rB\r\n\fC\0\r", 15));
}

TEST_F(PrinterTest, FileThatCannotBeOpenedIsNotReady) {
  std::string path = dir + "/missing/printer.txt";
  auto p = host::MakePrinter(path.c_str());
  ASSERT_NE(p, nullptr);
  uint8_t status = p->Init();
  EXPECT_EQ(status, pc::PRN_IO_ERROR | pc::PRN_TIMEOUT);
  EXPECT_FALSE(status & pc::PRN_SELECTED);
}

// A named pipe nobody reads would block the open for ever, past every signal.
TEST_F(PrinterTest, PipeWithoutAReaderIsNotReadyAndDoesNotHang) {
  std::string path = dir + "/lp.fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  pid_t pid = fork();
  if (pid == 0) {
    auto p = host::MakePrinter(path.c_str());
    _exit(p && p->Init() == (pc::PRN_IO_ERROR | pc::PRN_TIMEOUT) ? 0 : 1);
  }
  int status = -1;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
  if (!WIFEXITED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "the open hung";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PrinterTest, CommandGetsEachListingWithLineFeedsAfterCarriageReturns) {
  std::string setting = "|cat >> '" + dir + "/out.txt'";
  auto p = host::MakePrinter(setting.c_str());
  ASSERT_NE(p, nullptr);
  // A CR at the end of one write, then LF in the next, stays one line end; a CR alone
  // gets its LF, also before a form feed and at the end of the job.
  EXPECT_EQ(Print(*p, "one\rtwo\r\nthree\r\ffour\r"), kReady);
  EXPECT_EQ(Read("out.txt"), "one\r\ntwo\r\nthree\r\n\ffour\r\n");
  // The next Init starts a new run of the command.
  EXPECT_EQ(Print(*p, "x\r\r"), kReady);
  EXPECT_EQ(Read("out.txt"), "one\r\ntwo\r\nthree\r\n\ffour\r\nx\r\n\r\n");
}

// A job left open (a listing stopped by a key) is closed, not waited for: the command
// still gets all of it, with its last line end.
TEST_F(PrinterTest, InitEndsAJobLeftOpen) {
  std::string setting = "|cat >> '" + dir + "/out.txt'";
  auto p = host::MakePrinter(setting.c_str());
  ASSERT_EQ(p->Init(), kReady);
  p->Write('a');
  p->Write('\r');
  ASSERT_EQ(p->Init(), kReady);
  std::string got;
  for (int i = 0; i < 500 && got != "a\r\n"; ++i, usleep(10000)) got = Read("out.txt");
  EXPECT_EQ(got, "a\r\n");
  p->EndJob();
}

// As lp does without a destination: it fails without reading. The failure is the job's
// own status, and the next job prints again.
TEST_F(PrinterTest, FailingCommandIsReportedAtTheEndOfItsJob) {
  const std::string setting = "|cd '" + dir + "' && if [ -e failed ]; then cat > out.txt; " +
                              "else touch failed; exit 1; fi";
  auto p = host::MakePrinter(setting.c_str());
  EXPECT_EQ(Print(*p, "abc\r"), pc::PRN_IO_ERROR);
  EXPECT_EQ(Print(*p, "abc\r"), kReady);
  EXPECT_EQ(Read("out.txt"), "abc\r\n");
  auto q = host::MakePrinter("|cat > /dev/null; exit 3");  // fails after reading it all
  EXPECT_EQ(Print(*q, std::string(100000, 'x')), pc::PRN_IO_ERROR);
}

TEST_F(PrinterTest, CommandThatStopsReadingGivesAnIoErrorNotASignal) {
  auto p = host::MakePrinter("|exit 0");
  ASSERT_EQ(p->Init(), kReady);
  uint8_t status = kReady;
  // More than a pipe holds, so a write must fail once the command is gone.
  for (int i = 0; i < 200000 && status == kReady; ++i) {
    status = UntilNotBusy(*p, [&] { return p->Write('x'); });
  }
  EXPECT_EQ(status, pc::PRN_IO_ERROR);
  p->EndJob();
}

// A command that never ends, or never reads: every answer comes at once, the job stays
// busy, and it is stopped with what it started once its time to finish is up (here at
// exit, a key having ended the wait for it): a job that failed.
TEST_F(PrinterTest, CommandThatNeverEndsHoldsNothing) {
  const std::string setting =
      "|echo $$ > '" + dir + "/sh'; sleep 100 & echo $! > '" + dir + "/child'; wait";
  auto p = host::MakePrinter(setting.c_str());
  ASSERT_EQ(p->Init(), kReady);
  uint8_t status = kReady;
  int taken = 0;
  double seconds = SecondsOf([&] {
    for (; taken < 200000 && status == kReady; ++taken) status = p->Write('x');
  });
  EXPECT_EQ(status, kBusy);  // the pipe is full
  EXPECT_GT(taken, 1000);
  EXPECT_TRUE(p->Busy());
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(p->Finish(), kBusy);
  short events = 0;
  EXPECT_GE(p->WaitFd(&events), 0);
  EXPECT_EQ(events, POLLIN);  // the command's end
  std::string child;
  for (int i = 0; i < 500 && child.empty(); ++i, usleep(10000)) child = Read("child");
  ASSERT_FALSE(child.empty());
  EXPECT_LT(SecondsOf([&] { p->EndJob(); }), 1.0);
  EXPECT_GT(p->DueInMs(), 0);
  EXPECT_FALSE(Gone(std::stoi(child)));
  EXPECT_TRUE(p->Settle(true));
  EXPECT_NE(kill(std::stoi(Read("sh")), 0), 0) << "the command was not collected";
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i, usleep(10000)) gone = Gone(std::stoi(child));
  EXPECT_TRUE(gone) << "the command's own child outlived the job";
}

// A signal ends the program while a spooler was not waited for: it is stopped at once,
// with what it started, and no failure is told (the user ended it).
TEST_F(PrinterTest, ExitOnASignalStopsASpoolerAtOnce) {
  const std::string setting = "|cat > /dev/null; sleep 100 & echo $! > '" + dir + "/child'; wait";
  auto p = host::MakePrinter(setting.c_str());
  ASSERT_EQ(p->Init(), kReady);
  EXPECT_EQ(p->Write('a'), kReady);
  EXPECT_EQ(p->Finish(), kBusy);
  p->EndJob();
  std::string child;
  for (int i = 0; i < 500 && child.empty(); ++i, usleep(10000)) child = Read("child");
  ASSERT_FALSE(child.empty());
  bool told = true;
  EXPECT_LT(SecondsOf([&] { told = p->Settle(false); }), 1.0);
  EXPECT_FALSE(told);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i, usleep(10000)) gone = Gone(std::stoi(child));
  EXPECT_TRUE(gone);
}

// A key ended the wait for the job's end: the command runs on, is reaped the moment it
// ends (its descriptor wakes the host), the exit is told how long it would wait for it,
// and a failure is the exit's to tell: the next Init prints as ever.
TEST_F(PrinterTest, JobNotWaitedForGivesItsVerdictAtExitNotOnTheNextJob) {
  for (int exitCode : {3, 0}) {
    // A job of a "w" line waits for the test's word before it ends; an empty one ends at
    // once and touches nothing.
    const std::string pidFile = dir + "/pid" + std::to_string(exitCode);
    const std::string fifo = dir + "/go" + std::to_string(exitCode);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string setting = "|read line; case $line in w*) ;; *) exit 0;; esac; echo $$ > '" +
                                pidFile + "'; read x < '" + fifo + "'; exit " +
                                std::to_string(exitCode);
    auto p = host::MakePrinter(setting.c_str());
    ASSERT_EQ(p->Init(), kReady);
    EXPECT_EQ(p->Write('w'), kReady);
    EXPECT_EQ(p->Write('\r'), kReady);
    EXPECT_EQ(p->Finish(), kBusy);  // it waits for the pipe
    p->EndJob();
    ASSERT_GE(p->EndedFd(), 0);
    EXPECT_GT(p->DueInMs(), 0);
    int64_t settle = p->SettleMs();
    EXPECT_GT(settle, 0);
    EXPECT_LE(settle, host::CommandPrinter::kFinishMs);
    int writer = open(fifo.c_str(), O_WRONLY);  // the command has reached its read
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "\n", 1), 1);
    close(writer);
    struct pollfd w = {p->EndedFd(), POLLIN, 0};
    ASSERT_EQ(poll(&w, 1, 10000), 1);
    p->Tend();
    pid_t pid = std::stoi(Read("pid" + std::to_string(exitCode)));
    EXPECT_NE(kill(pid, 0), 0) << "not reaped";
    EXPECT_EQ(p->EndedFd(), -1);
    EXPECT_EQ(p->DueInMs(), -1);
    EXPECT_EQ(p->SettleMs(), 0) << "nothing left to wait for";
    EXPECT_EQ(p->Init(), kReady) << exitCode;
    EXPECT_EQ(p->Write('x'), kReady);
    EXPECT_EQ(UntilNotBusy(*p, [&] { return p->Finish(); }), kReady) << "the next job prints";
    p->EndJob();
    EXPECT_EQ(p->Settle(true), exitCode ? 1 : 0);
    EXPECT_EQ(p->Settle(true), 0) << "told once";
  }
}

// A named pipe whose reader stopped reading, as a device whose writes block: busy
// answers at once, and bytes flow again once it reads.
TEST_F(PrinterTest, PipeThatStopsTakingBytesIsBusyNotBlocking) {
  std::string path = dir + "/lp.fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETPIPE_SZ, 4096);
  auto p = host::MakePrinter(path.c_str());
  ASSERT_EQ(p->Init(), kReady);
  uint8_t status = kReady;
  int taken = 0;
  for (; taken < 1000000 && status == kReady; ++taken) status = p->Write('y');
  EXPECT_EQ(status, kBusy);
  short events = 0;
  EXPECT_GE(p->WaitFd(&events), 0);
  EXPECT_EQ(events, POLLOUT);
  char buf[8192];
  EXPECT_GT(read(reader, buf, sizeof buf), 0);
  EXPECT_EQ(p->Write('y'), kReady);
  EXPECT_EQ(p->Finish(), kReady);
  EXPECT_LT(SecondsOf([&] { p->EndJob(); }), 1.0);
  close(reader);
}

TEST_F(PrinterTest, CommandOutputNeverReachesTheTerminal) {
  // stdout and stderr of the command go to /dev/null: a marker file proves it ran.
  std::string setting = "|echo noise; echo noise >&2; cat > '" + dir + "/out.txt'";
  auto p = host::MakePrinter(setting.c_str());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Print(*p, "z"), kReady);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Read("out.txt"), "z");
}

TEST_F(PrinterTest, DefaultIsLpWhenOnThePathElseNone) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  setenv("PATH", dir.c_str(), 1);
  EXPECT_EQ(host::MakePrinter(nullptr), nullptr);
  EXPECT_EQ(host::MakePrinter(""), nullptr);

  std::string lp = dir + "/lp";
  {
    std::ofstream f(lp);
    f << "#!/bin/sh\n/bin/cat > '" << dir << "/spooled'\n";
  }
  chmod(lp.c_str(), 0755);
  auto p = host::MakePrinter(nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Print(*p, "job\r"), kReady);
  EXPECT_EQ(Read("spooled"), "job\r\n");
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(PrinterTest, EmptyCommandIsNoPrinter) {
  EXPECT_EQ(host::MakePrinter("|"), nullptr);
  EXPECT_EQ(host::MakePrinter("|   "), nullptr);
}

// As a listing does: a character, then a look for a key, until one comes.
int PrintUntilAKey(int, char**) {
  if (pc::PrinterInitialise() != kReady) return 2;
  for (long i = 0; i < 10'000'000; ++i) {
    if (pc::PrinterPrintChar('a') != kReady) return 3;
    pc::Idle(pc::Wait::Printer);
    if (pc::DosKeyAvailable()) return pc::DosReadKey() == 'x' ? 0 : 4;
  }
  return 5;
}

// On the terminal host keys reach the program only through its idle calls: a printing
// program must see a key typed meanwhile, and its print job must stay one job.
TEST_F(PrinterTest, KeyTypedOnTheTerminalReachesAProgramThatIsPrinting) {
  int master = -1, slave = -1;
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  // The command runs on after the program: it says on a pipe when it is done, and the
  // test reads the files only then.
  const std::string done = dir + "/done";
  ASSERT_EQ(mkfifo(done.c_str(), 0600), 0);
  int doneFd = open(done.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(doneFd, 0);
  const std::string setting = "|cat > '" + dir + "/out.txt'; echo run >> '" + dir +
                              "/runs.txt'; echo done > '" + done + "'";
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    setenv("TERM", "xterm-256color", 1);
    setenv("ZQ5270_COM1", "/nonexistent/com1", 1);
    setenv("ZQ5270_COM2", "/nonexistent/com2", 1);
    setenv("ZQ5270_PRINTER", setting.c_str(), 1);
    host::TerminalHost terminal;
    pc::MachineConfig config;
    config.dataDir = config.tempDir = dir;
    pc::PowerOn(terminal, config);
    _exit(pc::RunProgram(PrintUntilAKey, {"C:\\TEST.EXE"}, [](int sig) { return 128 + sig; }));
  }
  close(slave);
  std::string out;
  bool typed = false;
  int status = -1;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (status < 0 && std::chrono::steady_clock::now() < end) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) out.append(buf, size_t(n));
    }
    if (!typed && out.find("\x1b[?1049h") != std::string::npos) {
      typed = write(master, "x", 1) == 1;
    }
    int w;
    if (waitpid(pid, &w, WNOHANG) == pid) status = WIFEXITED(w) ? WEXITSTATUS(w) : 1000;
  }
  if (status < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(master);
  EXPECT_TRUE(typed);
  EXPECT_EQ(status, 0);
  struct pollfd d = {doneFd, POLLIN, 0};
  EXPECT_EQ(poll(&d, 1, 10000), 1) << "the command did not end";
  close(doneFd);
  const std::string printed = Read("out.txt");
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(printed.find_first_not_of('a'), std::string::npos);
  EXPECT_EQ(Read("runs.txt"), "run\n");
}

}  // namespace
