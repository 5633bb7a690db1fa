// Placeholders until the real operations land; each is removed as it is written.
#include "mainscreen/command_bar.h"
#include "mainscreen/display.h"
#include "mainscreen/editor.h"
#include "mainscreen/main_loop.h"

namespace zq {
int16_t CurrentBank;
int16_t CurrentChannel;
int ProgramMain(int, char**) { return 0; }
int OnTerminate(int signal) { return 128 + signal; }
void DrawMainFrame() {}
void ResetMainLoop() {}
void DrawStamp() {}
void DrawPriority() {}
void DrawBankSelector(int) {}
void DrawBankPage(int, int) {}
void DrawChannelRow(int, int, int) {}
void DrawChannelMarks(int, int) {}
EditResult EditEntry(int, int) { return {27, 0}; }
void ShowCommandBar(int) {}
void ShowCommandLabel(int, int) {}
void DrawFileName() {}
void ShowMessage(int) {}
void ResetCommandBar() {}
}  // namespace zq
