// Which paths the host takes as a serial line: serial ports and ptys only, never a
// file, a screen or the program's own terminal, and nothing is opened to find out.
#include "host/serial/serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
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

}  // namespace
