// The machine the environment describes: NO_COLOR makes its display monochrome.
#include "host/files/machine_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(MachineEnvironment, NoColorPresentAndNotEmptyMeansMonochrome) {
  struct Case {
    const char* value;  // nullptr: not set
    bool monochrome;
  } cases[] = {
      {nullptr, false}, {"", false},  // the convention: an empty value asks for nothing
      {"1", true},      {"0", true},  // any value at all
      {"yes", true},
  };
  const char* saved = std::getenv("NO_COLOR");
  std::string kept = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.value) {
      ::setenv("NO_COLOR", c.value, 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
    EXPECT_EQ(host::MachineConfigFromEnvironment().monochrome, c.monochrome)
        << (c.value ? c.value : "(not set)");
  }
  if (saved) {
    ::setenv("NO_COLOR", kept.c_str(), 1);
  } else {
    ::unsetenv("NO_COLOR");
  }
}

}  // namespace
