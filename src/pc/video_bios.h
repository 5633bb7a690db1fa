// BIOS video services (int 10h) on page 0: cursor type, cursor position, scroll up and
// down, write character and attribute. Rows and columns count from 0, as the BIOS does.
#pragma once
#include <cstdint>

namespace pc {

void VideoSetCursorType(uint16_t type);                 // function 1 (CH start, CL end)
void VideoSetCursorPos(uint8_t row, uint8_t column);    // function 2
void VideoGetCursorPos(uint8_t& row, uint8_t& column);  // function 3
// Functions 6 and 7: lines 0 blanks the whole rectangle in attr.
void VideoScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right);
void VideoScrollDown(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right);
// Function 9: count copies of ch in attr from the cursor on, the cursor not moving.
void VideoWriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count);

// Read back one cell (for tests and the renderer).
uint8_t CellChar(int row, int column);
uint8_t CellAttr(int row, int column);

// A change counter bumped on every write to video memory through the BIOS, so a
// renderer can tell whether anything may have changed.
uint64_t VideoGeneration();
void TouchVideo();

}  // namespace pc
