// Line segments and rectangles in single or double box characters (0-based positions).
#include <utility>

#include "console/console_internal.h"
#include "console/windows.h"

namespace zq {

// Each cell goes through MergeCell, so a line crossing or touching an earlier one becomes a
// junction instead of overwriting it. An unknown style, an end off the screen, a diagonal or a
// single cell draws nothing at all.
void DrawLine(int16_t row1, int16_t column1, int16_t row2, int16_t column2, int style) {
  if (style < 0 || style > 2) return;
  if (row1 < 0 || row1 > 24 || row2 < 0 || row2 > 24) return;
  if (column1 < 0 || column1 > 79 || column2 < 0 || column2 > 79) return;
  if (row1 != row2 && column1 != column2) return;  // diagonal
  if (row1 == row2 && column1 == column2) return;  // a single cell
  if (row1 == row2) {
    if (column1 > column2) std::swap(column1, column2);
    // Horizontal style sits in bits 4-5 and vertical in bits 6-7, so style 2 gives 0x20 here and
    // 0x80 below.
    uint8_t styleBits = uint8_t(style * 16);
    // An end cell reaches only inwards, a middle cell both ways.
    console::MergeCell(column1, row1, styleBits | 0x01);
    for (int c = column1 + 1; c < column2; ++c) console::MergeCell(c, row1, styleBits | 0x03);
    console::MergeCell(column2, row1, styleBits | 0x02);
  } else {
    if (row1 > row2) std::swap(row1, row2);
    uint8_t styleBits = uint8_t(style * 64);
    console::MergeCell(column1, row1, styleBits | 0x04);
    for (int r = row1 + 1; r < row2; ++r) console::MergeCell(column1, r, styleBits | 0x0C);
    console::MergeCell(column1, row2, styleBits | 0x08);
  }
}

void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int style) {
  if (left == right || top == bottom) return;
  if (top > 24 || bottom > 24 || left > 79 || right > 79) return;
  // Sides share their corner cells: with style 1 the top left gets 0x44, then 0x11, merging to
  // 0x55.
  DrawLine(top, left, bottom, left, style);
  DrawLine(bottom, left, bottom, right, style);
  DrawLine(top, right, bottom, right, style);
  DrawLine(top, left, top, right, style);
}

}  // namespace zq
