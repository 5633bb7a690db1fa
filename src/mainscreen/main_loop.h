// Start-up, the main command loop and the exit sequence.
#pragma once
#include <cstdint>

namespace zq {

// The program's entry: argv[0] is its DOS path.
int ProgramMain(int argc, char** argv);
// Runs the exit sequence after a termination request; returns the exit status.
int OnTerminate(int signal);

void DrawMainFrame();
// Cycles until the editor returns Esc.
void RunMainLoop();
// Writes back what changed and gives the screen back; returns the exit status: 0, or
// EXIT_NOT_SAVED when the memory or the configuration could not be written.
int ExitSequence();
constexpr int EXIT_NOT_SAVED = 2;

// On standard error, after the screen is given back: which file could not be written
// and where its unsaved content was kept.
void ReportUnsavedImage();
void ReportUnsavedConfig();
// The same for every recovery copy kept so far in the run.
void ReportKeptCopies();

// On standard error at exit: each memory file another program changed while this one
// had it open, and where what it held went.
void ReportChangedBehind();
// Each memory file that was open in another program too when this one took it up.
void ReportSharedImages();
// Why a port a link could not take was refused, as the host told it.
void ReportPortProblems();

extern int16_t CurrentBank;
extern int16_t CurrentChannel;

void ResetMainLoop();
void ResetProgramMain();

}  // namespace zq
