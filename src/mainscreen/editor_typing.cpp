// Typing within a field: overwrite, delete, insert and the End key.
#include <cstring>

#include "console/screen.h"
#include "mainscreen/editor_state.h"

namespace zq {

namespace {
bool BelongsInFreq(uint8_t ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == ' '; }
// A control code (Ctrl-A, Ctrl-U from the terminal) is no character of a label: the radio
// would show it as nothing, and a listing would send it to the printer raw.
bool BelongsInLabel(uint8_t ch) { return ch >= 0x20 && ch != 0x7F; }
}  // namespace

void TypeCharacter(EditorState& e, uint8_t ch) {
  if (e.mode == FIELD_FREQ ? !BelongsInFreq(ch) : !BelongsInLabel(ch)) return;
  e.buffer[e.index] = char(ch);
  SetColours(e.foreground, e.background);
  MoveCursor(e.row, int16_t(e.column + e.index));
  ScreenPrintf("%c", ch);
  if (e.index < e.width - 1) ++e.index;
}

void DeleteAtCursor(EditorState& e) {
  // With width 8 and index 2, five characters move left; on the last position none do and only the
  // blank is written.
  std::memmove(e.buffer + e.index, e.buffer + e.index + 1, size_t(e.width - e.index - 1));
  e.buffer[e.width - 1] = ' ';
  RewriteField(e);
}

void InsertAtCursor(EditorState& e) {
  // The field's last character is pushed out; the terminator behind it stays.
  std::memmove(e.buffer + e.index + 1, e.buffer + e.index, size_t(e.width - e.index - 1));
  e.buffer[e.index] = ' ';
  RewriteField(e);
}

void CursorToEnd(EditorState& e) {
  int end = e.width;
  while (end > 0 && e.buffer[end - 1] == ' ') --end;
  // "146.52  " puts the cursor at 6, a blank field at 0, and a full field on its last character.
  e.index = end < e.width - 1 ? end : e.width - 1;
}

}  // namespace zq
