// Pop-up windows that save the rows under them, and line boxes with merged junctions.
#pragma once
#include <cstdint>

namespace zq {

extern uint8_t JunctionMap[80 * 25];
extern const uint8_t BoxGlyphs[64];

int OpenWindow(int16_t top, int16_t left, int16_t bottom, int16_t right);
int CloseWindow();
void ScrollWindow(int direction);  // 6 up, 7 down
void MoveInWindow(int16_t row, int16_t column);
void FillPanel(int16_t top, int16_t left, int16_t bottom, int16_t right, int style);
void DrawLine(int16_t row1, int16_t column1, int16_t row2, int16_t column2, int style);
void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int style);
void ClearJunctions();
int WindowDepth();  // -1 when none is open

void ResetWindows();

}  // namespace zq
