// Placeholders until the real operations land; each is removed as it is written.
#include "mainscreen/main_loop.h"

namespace zq {
int16_t CurrentBank;
int16_t CurrentChannel;
int ProgramMain(int, char**) { return 0; }
int OnTerminate(int signal) { return 128 + signal; }
void DrawMainFrame() {}
void ResetMainLoop() {}
}  // namespace zq
