// The runner's exit status when a termination was asked for on the way out.
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "support/machine.h"

namespace {

int entryStatus = 0;
int Entry(int, char**) { return entryStatus; }

TEST(RunProgram, ATerminationIsReportedUnlessTheProgramReportedAFailure) {
  struct Case {
    int status, signal, expected;
  } cases[] = {{0, 0, 0}, {0, 15, 128 + 15}, {2, 15, 2}, {2, 0, 2}};
  for (const Case& c : cases) {
    test::TestMachine m;
    m.host.terminate = c.signal;
    entryStatus = c.status;
    EXPECT_EQ(pc::RunProgram(Entry, {"C:\\X.EXE"}, nullptr), c.expected) << c.status << c.signal;
    EXPECT_EQ(m.host.endedWith, c.expected);
  }
}

}  // namespace
