// The program's configuration as the companion reads it: never created or written here.
#pragma once
#include <string>

namespace cli {

// ConfigPath and Config from C:\ZQ5270.CFG; the defaults when there is none. An
// unreadable or improper file is a Failure.
void ReadConfiguration();

// The configuration file on this machine, printable, and whether the last
// ReadConfiguration found it (without one, the defaults hold).
std::string ConfigurationShown();
bool ConfigurationFound();

}  // namespace cli
