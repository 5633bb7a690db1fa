// The companion as a whole: the virtual PC powered on with the given host, the system
// reset, and one subcommand run as the program.
#pragma once
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace cli {

// args are the words after the program's name. Returns the exit status: 0 done, 1 the
// work failed, 2 wrong usage (diff: 0 same, 1 different, 2 trouble).
int RunCompanion(pc::Host& host, const pc::MachineConfig& machine,
                 const std::vector<std::string>& args);

// The program entry on the virtual PC (argv[0] is its DOS path).
int CompanionMain(int argc, char** argv);

}  // namespace cli
