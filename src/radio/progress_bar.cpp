/*
 * Draws and clears the bar with cursor moves and prints; DrawBarCell sets no colours, so the
 * caller must have set them.
 */
#include "radio/progress_bar.h"

#include "console/screen.h"

namespace zq {

void DrawShades(int count) {
  char cells[81];
  // 80 cells and the terminator just fill the 81 bytes.
  if (count > 80) count = 80;
  for (int i = 0; i < count; ++i) cells[i] = SHADE;
  cells[count] = 0;
  SetColours(4, 7);
  MoveCursor(BAR_ROW, BAR_COLUMN);
  ScreenPrintf("%s", cells);
}

void DrawBarCell(int column, char glyph) {
  MoveCursor(BAR_ROW, int16_t(column));
  ScreenPrintf("%c", glyph);
}

void WipeBar(int width) {
  SetColours(15, 0);
  MoveCursor(BAR_ROW, BAR_COLUMN);
  ScreenPrintf("%*s", width, "");
}

}  // namespace zq
