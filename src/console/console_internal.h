// Helpers shared by the window and line files of the console; not for callers.
#pragma once
#include <cstdint>

namespace zq::console {

// Merges junction bits into the cell at 0-based (column, row) and redraws its glyph.
void MergeCell(int column, int row, uint8_t bits);
// Copies screen rows first..last (1-based) in full width to or from block.
void SaveRows(int first, int last, uint8_t* block);
void RestoreRows(int first, int last, const uint8_t* block);
// Blanks rows top..bottom from column left - 1 to right + 1 (1-based) in CurrentAttr,
// the margin clipped to the screen.
void BlankPanel(int top, int left, int bottom, int right);

}  // namespace zq::console
