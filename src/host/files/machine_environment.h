// The virtual PC's drives and display as the environment sets them, for both programs.
#pragma once
#include <string>

#include "pc/machine.h"

namespace host {

// The variable's value, or dflt when it is unset or empty.
std::string EnvOr(const char* name, const char* dflt);

// C: is $ZQ5270_DIR (else the current folder), T: the user's private state folder
// ($XDG_STATE_HOME/zq5270, else ~/.local/state/zq5270), and NO_COLOR makes the display
// monochrome.
pc::MachineConfig MachineConfigFromEnvironment();

}  // namespace host
