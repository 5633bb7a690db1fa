// ports: what COM1 and COM2 are set to, looked at without opening them.
#include <pty.h>
#include <stdlib.h>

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
