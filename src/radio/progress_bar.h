// The transfers' progress bar on row 23, two records a cell.
#pragma once

namespace zq {

constexpr char SHADE = '\xB1';
constexpr int BAR_ROW = 23;
constexpr int BAR_COLUMN = 10;

void DrawShades(int count);          // count shaded cells from column 10, red on grey
void DrawBarCell(int column, char glyph);
void WipeBar(int width);             // width blanks from column 10, white on black

}  // namespace zq
