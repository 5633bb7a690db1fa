// The fixed parts of the main screen, drawn once at start-up.
#include "console/screen.h"
#include "console/windows.h"
#include "mainscreen/main_loop.h"
#include "memory/config.h"

namespace zq {

namespace {
// One fixed text and its place; the background is 1 for all of them.
struct FrameText {
  int16_t row, column;
  int foreground;
  const char* text;
};
}  // namespace

void DrawMainFrame() {
  // The word at 0040:0010 is the BIOS equipment list, whose bit 4 is set for a monochrome display.
  // The /M switch inverts the finding rather than forcing it: bit set and /M given yields 0.
  MonoMode = uint16_t(((PeekWord(0x40, 0x10) & 0x10) ? 1 : 0) ^ (MonoSwitch ? 1 : 0));
  ClearScreen();
  ClearJunctions();
  SetColours(14, 1);
  FillPanel(1, 11, 22, 70, 2);
  DrawLine(2, 10, 2, 69, 2);
  DrawLine(6, 10, 6, 69, 1);

  static const FrameText texts[] = {
      {2, 38, 14, "ZQ5270"},
      {4, 14, 14, "ID:"},
      {4, 51, 14, "Priority:"},
      {8, 14, 14, "Bank:"},
      {10, 14, 14, "Channel    Frequency       Label"},
      {2, 13, 11, "TAVREN Mobile Receiver"},
      {2, 47, 11, "Interface Software 1.0"},
  };
  // Runs after the lines are drawn, because the titles in row 2 overwrite part of the line there.
  for (const FrameText& t : texts) {
    SetColours(t.foreground, 1);
    MoveCursor(t.row, t.column);
    ScreenPrintf("%s", t.text);
  }
  SetColours(8, 0);
  MoveCursor(25, 23);
  ScreenPrintf("%s", "zq5270 - free software for ZQ5270 owners");
  SetColours(10, 1);
  // Channels are numbered 1 to 10 on screen but 0 to 9 in the code, so number 1 on row 12 is
  // channel 0.
  for (int n = 1; n <= 10; ++n) {
    MoveCursor(int16_t(11 + n), 17);
    ScreenPrintf("%2d", n);
  }
}

}  // namespace zq
