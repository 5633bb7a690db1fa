// The terminal host on a real pty: the terminal must come back exactly as it was, after
// a normal end, after a termination signal and when the terminal hangs up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/terminal/terminal_host.h"
#include "pc/dos.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/video_bios.h"

namespace {

// A key wait with no key to come may sleep for good: these wait for a tick.
int EndAfterWaiting(int, char**) {
  pc::Idle(pc::Wait::Tick);
  const char text[] = "printed while the screen was ours\n";
  pc::DosWriteStdout(text, sizeof text - 1);
  pc::Idle(pc::Wait::Tick);
  return 0;
}

// Has no way out of its own: a test that uses it ends the child from outside, by a signal, a
// hang-up or Ctrl-C.
int WaitForever(int, char**) {
  for (;;) pc::Idle(pc::Wait::Key);
}

// Alt pressed, Alt-A typed, Alt released: ends with 0 when the flags and the key came.
int WaitForAltAndAltA(int, char**) {
  while (!(pc::ShiftFlags() & pc::SHIFT_ALT)) pc::Idle(pc::Wait::Key);
  while (pc::ShiftFlags() & pc::SHIFT_ALT) pc::Idle(pc::Wait::Key);
  // The return values tell the failures apart: 2 when no key came with the Alt press, 3 when the
  // key was another one. An extended key takes two reads, first 0 and then the scan code, 30 for
  // Alt-A; the second read is made only if the first gave 0.
  if (!pc::DosKeyAvailable()) return 2;
  uint8_t ascii = pc::DosReadKey();
  return ascii == 0 && pc::DosReadKey() == 30 ? 0 : 3;
}

// Draws a message and ends without ever waiting, as a refused configuration does.
int DrawMessageAndEnd(int, char**) {
  const char text[] = "Improper configuration file:  C:\\TEST.CFG";
  for (int i = 0; text[i]; ++i) {
    pc::VideoSetCursorPos(0, uint8_t(i));
    pc::VideoWriteCharAttr(uint8_t(text[i]), 0x07, 1);
  }
  return 1;
}

int CrashAfterWaiting(int, char**) {
  pc::Idle(pc::Wait::Tick);
  std::abort();
}

// Shows a block cursor until a key comes: 0 when it is 'x'.
int BlockCursorUntilAKey(int, char**) {
  pc::VideoSetCursorType(0x0007);
  while (!pc::DosKeyAvailable()) pc::Idle(pc::Wait::Key);
  return pc::DosReadKey() == 'x' ? 0 : 1;
}

// Waits for a key: ends with the number of times the wait woke, at most 100.
int CountWakeUpsUntilAKey(int, char**) {
  int wakeUps = 0;
  while (!pc::DosKeyAvailable() && wakeUps < 100) {
    pc::Idle(pc::Wait::Key);
    ++wakeUps;
  }
  return wakeUps;
}

// Becomes the exit status of the child, as in 143 for SIGTERM (15). Pump reports a child killed by
// a signal as 1000 plus the signal, so the tests can tell an orderly exit from a kill.
int OnTerminate(int signal) { return 128 + signal; }

// Holds both ends in the test process. The slave end stays open here after the child has ended,
// which lets a test read the terminal modes the child left behind.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    // 25 rows by 80 columns is the smallest size at which the host shows the screen and not its
    // notice.
    struct winsize ws = {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) std::abort();
  }
  ~Pty() {
    if (master >= 0) close(master);
    close(slave);
  }
};

// Returns in the parent only. The child makes the pty its terminal, runs the entry on a real
// TerminalHost and leaves through _exit.
pid_t StartHost(Pty& pty, pc::ProgramEntry entry) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // A new session has no controlling terminal, which TIOCSCTTY requires. With the pty as
  // controlling terminal, closing the master later sends SIGHUP to the child.
  setsid();
  ioctl(pty.slave, TIOCSCTTY, 0);
  dup2(pty.slave, 0);
  dup2(pty.slave, 1);
  dup2(pty.slave, 2);
  // If the child kept its copy of the master, the parent's close would not be the last one and the
  // hang-up would not happen.
  close(pty.master);
  // Fixed settings keep the run independent of the developer's terminal type and of real ports and
  // printers.
  setenv("TERM", "xterm-256color", 1);
  setenv("ZQ5270_COM1", "/nonexistent/com1", 1);
  setenv("ZQ5270_COM2", "/nonexistent/com2", 1);
  setenv("ZQ5270_PRINTER", "/dev/null", 1);
  host::TerminalHost terminal;
  pc::MachineConfig config;
  config.dataDir = config.tempDir = "/tmp";
  pc::PowerOn(terminal, config);
  int status = pc::RunProgram(entry, {"C:\\TEST.EXE"}, OnTerminate);
  // _exit skips the exit handlers and stdio buffers copied from the test process by fork, so the
  // child does not run or print the parent's share again.
  _exit(status);
}

// Reads the terminal's side until the child ends (or until stopWhen shows up, when
// given); returns the bytes read. status gets the exit status, or -1 on a time-out.
std::string Pump(int master, pid_t pid, int& status, const char* stopWhen = nullptr) {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  status = -1;
  // Each round waits up to 20 ms for output, then looks for the text, then for the end of the
  // child. Reading all along also keeps the child from blocking on a full pty buffer.
  while (std::chrono::steady_clock::now() < end) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) out.append(buf, size_t(n));
    }
    // Returns with status still -1, which is how callers check that the child had not been seen to
    // end. Only bytes read by this call are searched, not those of an earlier one.
    if (stopWhen && out.find(stopWhen) != std::string::npos) return out;
    int ws;
    if (waitpid(pid, &ws, WNOHANG) == pid) {
      // Exit statuses stop at 255, so the two ranges cannot meet: SIGABRT (6) gives 1006.
      status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws);
      return out;
    }
  }
  // On a time-out the child is killed and then reaped, so that none outlives its test.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return out;
}

// Compares field by field and leaves the line speeds out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(TerminalRestore, NormalEndGivesTheTerminalBackThenPrintsHeldText) {
  Pty pty;
  termios before;
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  pid_t pid = StartHost(pty, EndAfterWaiting);
  int status;
  std::string out = Pump(pty.master, pid, status);
  ASSERT_EQ(status, 0) << out;
  termios after;
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_TRUE(SameModes(before, after));
  // The alternate screen is entered with 1049h and left with 1049l. The held text must follow the
  // leaving, or it would vanish with the alternate screen.
  size_t enter = out.find("\x1b[?1049h"), leave = out.find("\x1b[?1049l");
  ASSERT_NE(enter, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(enter, leave);
  EXPECT_NE(out.find("\x1b[?2004l"), std::string::npos);  // bracketed paste off again
  EXPECT_GT(out.find("printed while the screen was ours"), leave);
}

TEST(TerminalRestore, TerminationSignalsRunTheExitAndGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGINT}) {
    Pty pty;
    termios before;
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    pid_t pid = StartHost(pty, WaitForever);
    int status;
    // Waiting for the alternate screen makes sure the signal arrives when there is something to
    // restore.
    std::string out = Pump(pty.master, pid, status, "\x1b[?1049h");
    ASSERT_EQ(status, -1) << "ended before it waited";
    kill(pid, sig);
    out += Pump(pty.master, pid, status);
    EXPECT_EQ(status, 128 + sig);
    termios after;
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_TRUE(SameModes(before, after)) << "signal " << sig;
    EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos);
  }
}

TEST(TerminalRestore, CrashGivesTheTerminalBackBeforeItsDefaultAction) {
  Pty pty;
  termios before;
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  pid_t pid = StartHost(pty, CrashAfterWaiting);
  int status;
  std::string out = Pump(pty.master, pid, status);
  // 1006 rather than a plain exit status proves that the process still died of the abort after
  // giving the terminal back.
  EXPECT_EQ(status, 1000 + SIGABRT);
  termios after;
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_TRUE(SameModes(before, after));
  EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalRestore, HangUpEndsTheProgramWithoutHanging) {
  Pty pty;
  pid_t pid = StartHost(pty, WaitForever);
  int status;
  Pump(pty.master, pid, status, "\x1b[?1049h");
  ASSERT_EQ(status, -1);
  close(pty.master);  // the terminal goes away
  // Keeps the destructor from closing the same descriptor number a second time.
  pty.master = -1;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int ws = 0;
  pid_t done = 0;
  // Pump needs a master to read from, so the end is polled for here. waitpid gives 0 while the
  // child runs, and done is still 0 if the ten seconds pass.
  while (std::chrono::steady_clock::now() < end && (done = waitpid(pid, &ws, WNOHANG)) == 0) {
    usleep(10000);
  }
  if (done != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "still running after the hang-up";
  }
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 128 + SIGHUP);
}

TEST(TerminalRestore, ProgramThatNeverWaitsLeavesTheTerminalAloneAndPrintsItsText) {
  Pty pty;
  pid_t pid = StartHost(pty, DrawMessageAndEnd);
  int status;
  std::string out = Pump(pty.master, pid, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "the terminal was touched";
  // The terminal driver turns the newline into \r\n. The rest of the 80-column row is not printed
  // as trailing blanks.
  EXPECT_EQ(out, "Improper configuration file:  C:\\TEST.CFG\r\n");
}

TEST(TerminalRestore, KittyKeyboardProtocolReportsTheAltKeyAndIsPoppedAtTheEnd) {
  Pty pty;
  pid_t pid = StartHost(pty, WaitForAltAndAltA);
  int status;
  std::string out = Pump(pty.master, pid, status, "\x1b[?u");
  ASSERT_EQ(status, -1);
  // Answers the query with keyboard flags 0 and then with device attributes. The host pushes its
  // own flags, 31, after this.
  const std::string answer = "\x1b[?0u\x1b[?62;22c";
  ASSERT_EQ(write(pty.master, answer.data(), answer.size()), ssize_t(answer.size()));
  out += Pump(pty.master, pid, status, "\x1b[>31u");
  ASSERT_EQ(status, -1) << out;
  // In the kitty protocol the first number is the key, 57443 for left Alt and 97 for a. The second
  // is one plus the modifiers, so 3 means Alt, and :3 marks a release.
  const std::string press = "\x1b[57443;3u", typed = "\x1b[97;3u\x1b[97;3:3u";
  const std::string release = "\x1b[57443;1:3u";
  ASSERT_EQ(write(pty.master, press.data(), press.size()), ssize_t(press.size()));
  // The program polls the Alt flag, so a press and release arriving together could pass unseen.
  // The pauses spread the three steps out.
  usleep(300000);
  ASSERT_EQ(write(pty.master, typed.data(), typed.size()), ssize_t(typed.size()));
  usleep(300000);
  ASSERT_EQ(write(pty.master, release.data(), release.size()), ssize_t(release.size()));
  out += Pump(pty.master, pid, status);
  EXPECT_EQ(status, 0);
  size_t push = out.find("\x1b[>31u"), pop = out.find("\x1b[<u");
  ASSERT_NE(pop, std::string::npos);
  EXPECT_LT(push, pop);
}

// The cursor style is asked for at the start and the answer put back at the end: the
// terminal's own default (DECSCUSR 0) is a blinking block in xterm, whatever the user had.
TEST(TerminalRestore, CursorStyleTheTerminalHadIsPutBack) {
  struct Case {
    std::string answer, restored;
  };
  // A terminal that reports style 2 gets 2 back; one that gives no answer gets the default, 0.
  for (const Case& c : {Case{"\x1bP1$r2 q\x1b\\", "\x1b[2 q"}, Case{"", "\x1b[0 q"}}) {
    Pty pty;
    pid_t pid = StartHost(pty, BlockCursorUntilAKey);
    int status;
    std::string out = Pump(pty.master, pid, status, "\x1b[?u");
    ASSERT_EQ(status, -1);
    EXPECT_NE(out.find("\x1bP$q q\x1b\\"), std::string::npos);
    // The device attributes come in both cases, so the empty case is a terminal that answers but
    // does not know the style query.
    const std::string answer = c.answer + "\x1b[?62;22c";
    ASSERT_EQ(write(pty.master, answer.data(), answer.size()), ssize_t(answer.size()));
    // The block is shown; a fast start may have drawn it with the queries already.
    if (out.find("\x1b[1 q") == std::string::npos) {
      out += Pump(pty.master, pid, status, "\x1b[1 q");
      ASSERT_EQ(status, -1) << out;
    }
    ASSERT_EQ(write(pty.master, "x", 1), 1);
    out += Pump(pty.master, pid, status);
    // The program returns 0 only if the first key it reads is x, so a reply leaking through as
    // typing would give 1.
    EXPECT_EQ(status, 0) << "the answer reached the program as keys";
    size_t restored = out.rfind(" q");
    ASSERT_NE(restored, std::string::npos);
    // restored is the index of the blank in the last style sequence. For the five characters of
    // ESC[2 q the blank is at offset 3, and 3 - 5 + 2 = 0 is where the sequence starts.
    EXPECT_EQ(out.substr(restored - c.restored.size() + 2, c.restored.size()), c.restored);
  }
}

// Where nothing needs a timer (a terminal without the kitty protocol, not the Linux
// console), a key wait sleeps until something comes: the answers to the start-up's
// queries and the key wake it, the time in between does not.
TEST(TerminalRestore, AKeyWaitSleepsUntilSomethingComes) {
  Pty pty;
  pid_t pid = StartHost(pty, CountWakeUpsUntilAKey);
  int status;
  std::string out = Pump(pty.master, pid, status, "\x1b[?u");
  ASSERT_EQ(status, -1);
  const std::string answer = "\x1bP0$r\x1b\\\x1b[?62;22c";
  ASSERT_EQ(write(pty.master, answer.data(), answer.size()), ssize_t(answer.size()));
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < until) {
    struct pollfd p = {pty.master, POLLIN, 0};
    char buf[4096];
    if (poll(&p, 1, 20) > 0 && read(pty.master, buf, sizeof buf) <= 0) break;
  }
  ASSERT_EQ(write(pty.master, "x", 1), 1);
  out += Pump(pty.master, pid, status);
  EXPECT_GE(status, 1);
  EXPECT_LE(status, 4) << "woke without cause while it waited";
}

// Shrunk below 80 x 25, the screen gives way to a notice and keys are not taken, but
// Ctrl-C still ends the program, also as a kitty protocol key report.
TEST(TerminalRestore, CtrlCEndsTheProgramInATerminalTooSmall) {
  Pty pty;
  pid_t pid = StartHost(pty, WaitForever);
  int status;
  std::string out = Pump(pty.master, pid, status, "\x1b[?u");
  ASSERT_EQ(status, -1);
  const std::string answer = "\x1b[?0u\x1b[?62;22c";
  ASSERT_EQ(write(pty.master, answer.data(), answer.size()), ssize_t(answer.size()));
  out += Pump(pty.master, pid, status, "\x1b[>31u");
  ASSERT_EQ(status, -1) << out;
  struct winsize small = {};
  small.ws_row = 20;
  small.ws_col = 60;
  // Setting the size on the master also sends SIGWINCH to the child's side, which is how the host
  // learns of it.
  ASSERT_EQ(ioctl(pty.master, TIOCSWINSZ, &small), 0);
  out += Pump(pty.master, pid, status, "Ctrl-C to quit");
  ASSERT_EQ(status, -1) << out;
  // Key 99 is c, and 5 is one plus 4 for Ctrl.
  const std::string ctrlC = "\x1b[99;5u";
  ASSERT_EQ(write(pty.master, ctrlC.data(), ctrlC.size()), ssize_t(ctrlC.size()));
  out += Pump(pty.master, pid, status);
  EXPECT_EQ(status, 128 + SIGINT);
}

}  // namespace
