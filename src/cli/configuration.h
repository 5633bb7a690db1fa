// The program's configuration as the companion reads it: never created or written here.
#pragma once

namespace cli {

// ConfigPath and Config from C:\ZQ5270.CFG; the defaults when there is none. An
// unreadable or improper file is a Failure.
void ReadConfiguration();

}  // namespace cli
