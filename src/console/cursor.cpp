// Cursor placement with a remembered row, hiding and showing, one saved position.
#include "console/screen.h"
#include "console/screen_state.h"
#include "pc/video_bios.h"

namespace zq {

namespace console {
CursorState cursor;
}  // namespace console

using console::cursor;

void MoveCursor(int16_t row, int16_t column) {
  if (row == 0) {
    row = cursor.rememberedRow;
  } else {
    cursor.rememberedRow = row;
  }
  pc::VideoSetCursorPos(uint8_t(row - 1), uint8_t(column - 1));
}

void HideCursor() {
  if (!cursor.visible) return;  // a second hide must not lose the shape
  cursor.visible = 0;
  cursor.shape = PeekWord(0x40, 0x60);
  pc::VideoSetCursorType(0x2000);  // bit 5 of the start line: no cursor
}

void ShowCursor() {
  if (cursor.visible) return;
  cursor.visible = 1;
  pc::VideoSetCursorType(cursor.shape);
}

int CursorVisible() { return cursor.visible; }

void SaveCursor() {
  uint8_t row, column;
  pc::VideoGetCursorPos(row, column);
  cursor.savedRow = int16_t(row + 1);
  cursor.savedColumn = int16_t(column + 1);
  cursor.savedAttr = CurrentAttr;
}

void RestoreCursor() {
  SetColours(cursor.savedAttr & 15, cursor.savedAttr >> 4);
  MoveCursor(cursor.savedRow, cursor.savedColumn);
}

}  // namespace zq
