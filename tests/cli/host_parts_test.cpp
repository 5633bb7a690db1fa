// The companion's own pieces of the machine: the printer that is a stream, drive A:
// with a file given by its path, and the search for serial devices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/ports.h"
#include "host/cli/line_printer.h"
#include "pc/dos.h"
#include "support/machine.h"

namespace {

// Exercises the printer stream, the drive A: attachment and the serial port search one at a time,
// each against scratch files or a device node, without running a command. The tests write through
// the piece under test and then read the host's side back, with ReadAll giving a file's raw bytes.
// The drive A: attachment is shared state outside the test machine object, so its test detaches
// the file before it ends.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(LinePrinter, LineEndsBecomeLfFormFeedsPassAndOtherControlsShowAsQuestionMarks) {
  test::TestMachine m;
  std::string path = m.tempDir + "/printed";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  {
    host::LinePrinter printer(fd);
    EXPECT_EQ(printer.Init(), pc::PRN_SELECTED | pc::PRN_NOT_BUSY);
    // CR LF is one line end but LF CR is two, so the run after C gives three LFs: one for its LF
    // and one for each CR. ESC, 0x9B, 0xE9 and BEL each turn into a question mark, which leaves
    // the text [2J harmless to a terminal.
    for (char c : std::string("A\rB\r\nC\n\r\r\fD\x1B[2J\x9B\xE9\a\r")) printer.Write(uint8_t(c));
    printer.EndJob();
  }
  ::close(fd);
  EXPECT_EQ(ReadAll(path), "A\nB\nC\n\n\n\fD?[2J???\n");
}

TEST(LinePrinter, AFailedWriteMakesEveryLaterStatusAnError) {
  int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  host::LinePrinter printer(fd);
  // Writes to /dev/full fail with ENOSPC. The loop keeps the status of the last byte alone, so the
  // check holds however late in the page the failure shows.
  std::string page(5000, 'x');
  uint8_t status = 0;
  for (char c : page + "\r") status = printer.Write(uint8_t(c));
  EXPECT_EQ(status, pc::PRN_IO_ERROR);
  EXPECT_EQ(printer.error(), ENOSPC);
  EXPECT_EQ(printer.Init(), pc::PRN_IO_ERROR);
  ::close(fd);
}

TEST(DriveA, ShowsOneFileOfAnyNameAndReplacesItBesideItself) {
  test::TestMachine m;
  std::string file = m.tempDir + "/my field-day list.dat";
  std::ofstream(file) << "old";
  pc::DosAttachFile(file, "MEMORY.DAT");
  int h = pc::DosOpen("A:\\memory.dat", pc::DOS_READ);
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::DosFileLength(h), 3);
  pc::DosClose(h);

  h = pc::DosCreate("A:\\MEMORY.$$$", 0);
  ASSERT_GE(h, 0);
  pc::DosWrite(h, "new", 3);
  pc::DosClose(h);
  // The rename lands on a name that exists and replaces it: the new bytes go into the attached
  // host file under its own long name, and no MEMORY.$$$ stays in the folder.
  EXPECT_EQ(pc::DosRename("A:\\MEMORY.$$$", "A:\\MEMORY.DAT"), 0);
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_FALSE(std::filesystem::exists(m.tempDir + "/MEMORY.$$$"));
  EXPECT_EQ(pc::DosOpen("C:\\MEMORY.DAT", pc::DOS_READ), -pc::DOSERR_FILE_NOT_FOUND);

  std::filesystem::remove(file);
  // An attached file that has vanished is a missing file; with nothing attached the drive itself
  // has no path, hence the different error below.
  EXPECT_EQ(pc::DosOpen("A:\\MEMORY.DAT", pc::DOS_READ), -pc::DOSERR_FILE_NOT_FOUND);
  pc::DosAttachFile("", "");
  EXPECT_EQ(pc::DosOpen("A:\\MEMORY.DAT", pc::DOS_READ), -pc::DOSERR_PATH_NOT_FOUND);
  m.Reboot();  // power-on leaves drive A: empty too
}

TEST(Ports, ByIdNamesThenAdaptersThenBuiltInPortsWithAUart) {
  test::TestMachine m;
  cli::PortRoots roots{m.tempDir + "/dev", m.tempDir + "/sys"};
  namespace fs = std::filesystem;
  fs::create_directories(roots.dev + "/serial/by-id");
  for (const char* name : {"ttyUSB1", "ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "tty0", "null"}) {
    std::ofstream(roots.dev + "/" + name) << "";
  }
  fs::create_symlink(roots.dev + "/ttyUSB0", roots.dev + "/serial/by-id/usb-FTDI_X-if00-port0");
  // A type of 0 means the kernel found no UART behind the port, so ttyS1 must not be listed while
  // ttyS0 must.
  for (auto [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}}) {
    fs::create_directories(roots.sys + "/class/tty/" + name);
    std::ofstream(roots.sys + "/class/tty/" + name + "/type") << type << "\n";
  }
  std::vector<cli::PortEntry> ports = cli::FindPorts(roots);
  std::vector<std::string> got;
  for (const cli::PortEntry& p : ports) {
    // The scratch root is cut off so that the expected text is fixed. ttyUSB0 comes twice, as the
    // target of its by-id link and by its own name.
    got.push_back(p.path.substr(roots.dev.size()) + " " + p.kind +
                  (p.target.empty() ? "" : " " + p.target.substr(roots.dev.size())));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"/serial/by-id/usb-FTDI_X-if00-port0 by-id /ttyUSB0",
                                           "/ttyUSB0 USB", "/ttyUSB1 USB", "/ttyACM0 ACM",
                                           "/ttyS0 built-in"}));
  EXPECT_EQ(cli::AccessText(roots.dev + "/ttyUSB0"), "may be opened");
  EXPECT_EQ(cli::AccessText(roots.dev + "/gone"), "not there");
}

}  // namespace
