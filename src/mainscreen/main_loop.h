// Start-up, the main command loop and the exit sequence.
#pragma once
#include <cstdint>

namespace zq {

// The program's entry: argv[0] is its DOS path.
int ProgramMain(int argc, char** argv);
// Runs the exit sequence after a termination request; returns the exit status.
int OnTerminate(int signal);

void DrawMainFrame();

extern int16_t CurrentBank;
extern int16_t CurrentChannel;

}  // namespace zq
