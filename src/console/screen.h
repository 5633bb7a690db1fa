// Screen output through the BIOS: cursor, colours, formatted text, bell.
#pragma once
#include <cstdint>

namespace zq {

extern uint8_t CurrentAttr;
extern uint16_t MonoMode;

void MoveCursor(int16_t row, int16_t column);
void SetColours(int foreground, int background);
void ScreenPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Beep();
void HideCursor();
void ShowCursor();
int CursorVisible();
void ClearScreen();
void SaveCursor();
void RestoreCursor();
uint16_t PeekWord(uint16_t segment, uint16_t offset);

// Back to the power-on state of this module (tests).
void ResetScreenState();

}  // namespace zq
