// Placeholders until the real operations land; each is removed as it is written.
#include "console/screen.h"
#include "console/tones.h"
#include "console/windows.h"

namespace zq {
// Same names as the real console sources define, so linking one of those beside this file gives
// duplicate definitions.
uint8_t CurrentAttr = 7;
uint16_t MonoMode;
uint8_t JunctionMap[80 * 25];
// The extern declaration in windows.h gives this const array external linkage.
const uint8_t BoxGlyphs[64] = {};
void MoveCursor(int16_t, int16_t) {}
void SetColours(int, int) {}
void ScreenPrintf(const char*, ...) {}
void Beep() {}
void HideCursor() {}
void ShowCursor() {}
int CursorVisible() { return 1; }
void ClearScreen() {}
void SaveCursor() {}
void RestoreCursor() {}
uint16_t PeekWord(uint16_t, uint16_t) { return 0; }
void ResetScreenState() {}
// The result a refused window gives, so callers see that none opened.
int OpenWindow(int16_t, int16_t, int16_t, int16_t) { return -1; }
int CloseWindow() { return -1; }
void ScrollWindow(int) {}
void MoveInWindow(int16_t, int16_t) {}
void FillPanel(int16_t, int16_t, int16_t, int16_t, int) {}
void DrawLine(int16_t, int16_t, int16_t, int16_t, int) {}
void DrawBox(int16_t, int16_t, int16_t, int16_t, int) {}
void ClearJunctions() {}
int WindowDepth() { return -1; }
void ResetWindows() {}
// The count stands still, so a loop polling it for elapsed time would not end; WaitTicks returns
// at once.
uint32_t TickCount() { return 0; }
void WaitTicks(int32_t) {}
void PlayTone(uint16_t, int32_t) {}
void SuccessChime() {}
void ErrorTone() {}
void ResetTones() {}
}  // namespace zq
