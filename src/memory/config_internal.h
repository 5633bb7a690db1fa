// Configuration state shared by its files; not for callers.
#pragma once

namespace zq::memory {

// The open ".CFG" file, from OpenConfig to CloseConfig; -1 when none is open.
extern int configHandle;

// Looks at the first argument: "/VER" prints the version line and ends the program,
// "/M" sets MonoSwitch.
void ReadCommandLine(int argc, char** argv);
// ProgramPath from the program's own path (argv[0]), then ConfigPath.
void SetProgramPaths(const char* argv0);

}  // namespace zq::memory
