// Power-on and the program's runner: the virtual PC as one machine.
#pragma once
#include <string>
#include <vector>

#include "pc/host.h"

namespace pc {

struct MachineConfig {
  std::string dataDir;      // drive C:
  std::string tempDir;      // drive T:
  bool monochrome = false;  // a monochrome adapter (equipment bits 4-5 = 11)
};

// Resets every piece of the machine (memory, BIOS data area, devices, keyboard, DOS
// handles, vectors, clock) as at power-on and binds it to the host.
void PowerOn(Host& host, const MachineConfig& config);

// Hooks run at power-on, so the device models other folders add start from reset too.
using ResetHook = void (*)();
void AddPowerOnHook(ResetHook hook);

// Runs the program's entry with the DOS command line (argv[0] is the program's DOS
// path). Returns the exit status: the entry's result, the status given to DosExit, or
// for a termination request the status onTerminate returns; a status 0 becomes 128 +
// the signal when a termination was requested on the way.
using ProgramEntry = int (*)(int argc, char** argv);
using TerminateHandler = int (*)(int signal);
int RunProgram(ProgramEntry entry, const std::vector<std::string>& args,
               TerminateHandler onTerminate);

}  // namespace pc
