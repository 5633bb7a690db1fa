// Which paths the host takes as a serial line: serial ports and ptys only, never a
// file, a screen or the program's own terminal, and nothing is opened to find out.
#include "host/serial/serial_device.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Ignore(void*, uint8_t) {}

struct Pty {
  int master = -1, slave = -1;
  std::string path;
  Pty() {
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
};

TEST(SerialDevice, TakesOnlySerialLines) {
  std::string dir =
      std::filesystem::temp_directory_path() / ("zqserial" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string file = dir + "/COM1", fifo = dir + "/fifo";
  const std::string original(64, '\x55');
  std::ofstream(file, std::ios::binary) << original;
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Pty pty;
  ASSERT_FALSE(pty.path.empty());

  struct Case {
    std::string path;
    bool taken;
  } cases[] = {{pty.path, true},    {file, false},          {fifo, false},
               {dir, false},        {dir + "/none", false}, {"/dev/null", false},
               {"/dev/tty", false}, {"/dev/ptmx", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host::SerialDevicePresent(c.path), c.taken);
    auto device = host::MakeTtySerial(c.path);
    EXPECT_EQ(device->Open(&Ignore, nullptr), c.taken);
    if (!c.taken && c.path.find("/dev/") != 0) {
      EXPECT_EQ(device->Problem(), c.path == dir + "/none" ? "not there" : "no serial device");
    }
    if (c.path == "/dev/null") {
      EXPECT_EQ(device->Problem(), "no serial device");
    }
    EXPECT_EQ(device->IsOpen(), c.taken);
    device->Close();
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
  std::filesystem::remove_all(dir);
}

TEST(SerialDevice, RefusesTheProgramsOwnTerminal) {
  Pty screen;
  ASSERT_FALSE(screen.path.empty());
  EXPECT_TRUE(host::SerialDevicePresent(screen.path));
  // The terminal on standard error is the program's screen, not a line.
  int saved = dup(2);
  ASSERT_EQ(dup2(screen.slave, 2), 2);
  bool present = host::SerialDevicePresent(screen.path);
  bool opened = host::MakeTtySerial(screen.path)->Open(&Ignore, nullptr);
  dup2(saved, 2);
  close(saved);
  EXPECT_FALSE(present);
  EXPECT_FALSE(opened);
}

speed_t SpeedNow(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return cfgetospeed(&t);
}

// The device keeps the speed it has until the program sets one, and is left as it was
// found when the link ends.
TEST(SerialDevice, KeepsTheLineItFoundUntilSetAndPutsItBack) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  termios found{};
  ASSERT_EQ(tcgetattr(pty.slave, &found), 0);
  found.c_lflag |= ECHO | ICANON;
  cfsetospeed(&found, B4800);
  cfsetispeed(&found, B4800);
  ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &found), 0);
  auto device = host::MakeTtySerial(pty.path);
  ASSERT_TRUE(device->Open(&Ignore, nullptr));
  termios raw{};
  tcgetattr(pty.slave, &raw);
  EXPECT_EQ(cfgetospeed(&raw), B4800);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
  device->SetFormat(9600, 8, 0, 1);
  EXPECT_EQ(SpeedNow(pty.slave), B9600);
  device->Close();
  termios after{};
  tcgetattr(pty.slave, &after);
  EXPECT_EQ(cfgetospeed(&after), B4800);
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON), tcflag_t(ECHO | ICANON));
}

// One link at a time on a line, whichever program asks; the one refused learns who has
// it, and the line is free again once given back.
TEST(SerialDevice, ALineIsTakenByOneLinkAtATime) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  auto first = host::MakeTtySerial(pty.path);
  auto second = host::MakeTtySerial(pty.path);
  ASSERT_TRUE(first->Open(&Ignore, nullptr));
  EXPECT_FALSE(second->Open(&Ignore, nullptr));
  EXPECT_EQ(second->Problem(), std::string("in use by ") + program_invocation_short_name +
                                   " (pid " + std::to_string(getpid()) + ")");
  first->Close();
  EXPECT_TRUE(second->Open(&Ignore, nullptr));
  EXPECT_EQ(second->Problem(), "");
  second->Close();
}

// The holder is named from the kernel's lists in /proc, not from a file in a folder every
// user may write (where a planted file or FIFO once named anyone, or hung the look).
TEST(SerialDevice, TheHolderOfABusyLineIsNamedFromProcWithNoFileAnywhere) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    auto held = host::MakeTtySerial(pty.path);
    bool ok = held->Open(&Ignore, nullptr);
    (void)!write(ready[1], ok ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  auto second = host::MakeTtySerial(pty.path);
  EXPECT_FALSE(second->Open(&Ignore, nullptr));
  EXPECT_EQ(second->Problem(), std::string("in use by ") + program_invocation_short_name +
                                   " (pid " + std::to_string(child) + ")");
  struct stat node;
  ASSERT_EQ(::stat(pty.path.c_str(), &node), 0);
  std::string named = "zq5270-tty-" + std::to_string(major(node.st_rdev)) + "-" +
                      std::to_string(minor(node.st_rdev)) + ".lock";
  for (const char* folder : {"/run/lock", "/tmp"}) {
    EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/" + named)) << folder;
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(second->Open(&Ignore, nullptr)) << second->Problem();
  second->Close();
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
