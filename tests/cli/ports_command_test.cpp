// ports: what COM1 and COM2 are set to, looked at without opening them.
#include <pty.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "cli/ports.h"
#include "cli_fixture.h"

namespace {

using clitest::CliTest;

// COM1 is given the slave end of a pseudo-terminal, which is a character device, and COM2 an empty
// ordinary file, so a single run shows both verdicts.
TEST_F(CliTest, PortsSaysWhatComOneAndTwoAreAndWhichTheProgramUses) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  m.WriteFile("plain", "");
  ::setenv("ZQ5270_COM1", name, 1);
  ::setenv("ZQ5270_COM2", (m.dir + "/plain").c_str(), 1);
  WriteConfig("FIELD", 0x10 | 0x01);  // COM2
  // The command looks at both paths while it runs, so the terminal stays open until it returns;
  // the variables are removed afterwards so that later tests don't inherit them.
  clitest::Result r = Run({"ports"});
  ::unsetenv("ZQ5270_COM1");
  ::unsetenv("ZQ5270_COM2");
  ::close(master);
  ::close(slave);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nCOM1 is " + std::string(name) +
                       " ($ZQ5270_COM1): a device that may be opened\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nCOM2 is " + m.dir +
                       "/plain ($ZQ5270_COM2), the port the program uses: no device (not a "
                       "character device)\n"),
            std::string::npos)
      << r.out;
}

}  // namespace

// A USB adapter under its by-id name, in a /dev and /sys of the test's own.
class PortsOnAFakeMachine : public CliTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dev = m.tempDir + "/dev";
    std::string sys = m.tempDir + "/sys";
    std::string usb = sys + "/devices/usb1/1-1";
    fs::create_directories(dev + "/serial/by-id");
    fs::create_directories(usb + "/1-1:1.0/ttyUSB0");
    fs::create_directories(sys + "/class/tty/ttyUSB0");
    std::ofstream(dev + "/ttyUSB0") << "";
    for (auto [name, value] : {std::pair{"idVendor", "067b"},
                               {"idProduct", "2303"},
                               {"manufacturer", "Prolific\x1b[31m"},
                               {"product", "USB-Serial Controller"},
                               {"serial", "ZQ42"}}) {
      std::ofstream(usb + "/" + name) << value << "\n";
    }
    fs::create_directory_symlink(usb + "/1-1:1.0/ttyUSB0", sys + "/class/tty/ttyUSB0/device");
    byId = dev + "/serial/by-id/usb-Prolific_USB-Serial_Controller_ZQ42-if00-port0";
    fs::create_symlink("../../ttyUSB0", byId);
    saved = cli::SearchedPortRoots();
    cli::SearchedPortRoots() = {dev, sys};
    ::setenv("ZQ5270_COM1", byId.c_str(), 1);
  }
  void TearDown() override {
    cli::SearchedPortRoots() = saved;
    ::unsetenv("ZQ5270_COM1");
  }
  std::string dev, byId;
  cli::PortRoots saved;
};

TEST_F(PortsOnAFakeMachine, NamesTheAdapterByIdWithVendorModelSerialAndTheComSetToIt) {
  WriteConfig("FIELD", 0x10);  // COM1
  clitest::Result r = Run({"ports"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(byId + "\n  USB adapter " + dev +
                       "/ttyUSB0: Prolific?[31m USB-Serial Controller, serial ZQ42 (USB "
                       "067b:2303)\n  may be opened; set as COM1 (the port the program uses)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("give it to --port or $ZQ5270_COM1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nCOM1 is " + byId + " ($ZQ5270_COM1), the port the program uses"),
            std::string::npos)
      << r.out;

  r = Run({"ports", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("{\"path\": \"" + byId + "\", \"target\": \"" + dev +
                       "/ttyUSB0\", \"kind\": \"USB\", \"vendor\": \"Prolific\\u001b[31m\", "
                       "\"model\": \"USB-Serial Controller\", \"serial\": \"ZQ42\", \"usb\": "
                       "\"067b:2303\", \"com\": [\"COM1\"], \"access\": \"may be opened\"}"),
            std::string::npos)
      << r.out;
}
