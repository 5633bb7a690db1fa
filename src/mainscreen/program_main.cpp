// The program's entry: start-up, the main loop, and the exit sequence on every way out.
#include "console/screen.h"
#include "mainscreen/command_bar.h"
#include "mainscreen/display.h"
#include "mainscreen/main_loop.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/idle.h"
#include "radio/link.h"
#include "radio/transfers.h"

namespace zq {

namespace {
// Set once the configuration is open, so that a termination before it has nothing to
// write back.
bool started = false;
}  // namespace

int ProgramMain(int argc, char** argv) {
  started = false;
  if (!OpenConfig(argc, argv)) return 0;
  started = true;
  HideCursor();
  DrawMainFrame();
  LoadImage();
  int held = HoldImageFile();
  DrawBankSelector(-1);
  DrawPriority();
  DrawStamp();
  DrawBankPage(0, 0);
  if (!held) NoteImageShared();
  RunMainLoop();
  return ExitSequence();
}

int ExitSequence() {
  started = false;
  pc::FinishWithoutInterruption();  // the report of a failed save must not be cut off
  CloseConfig();
  ClearScreen();
  ShowCursor();
  SaveImageIfChanged();
  int status = 0;
  // A save that failed earlier (before the file selector switched files) left a copy.
  if (KeptCopyCount > 0) {
    ReportKeptCopies();
    status = EXIT_NOT_SAVED;
  }
  if (ConfigWriteFailed) {
    ReportUnsavedConfig();
    status = EXIT_NOT_SAVED;
  }
  if (ImageChanged) {
    ReportUnsavedImage();
    status = EXIT_NOT_SAVED;
  }
  ReportSharedImages();
  ReportChangedBehind();
  ReportPortProblems();
  return status;
}

int OnTerminate(int signal) {
  AbortReceive();
  if (LinkOpen) AbortLink();
  if (!started) return 128 + signal;
  int status = ExitSequence();
  return status ? status : 128 + signal;
}

void ResetProgramMain() { started = false; }

}  // namespace zq
