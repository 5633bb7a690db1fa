// Row 24: the command bar, redrawn in its normal or its Alt hint form whenever the Alt
// key's state changes.
#include "mainscreen/command_bar.h"

#include "console/screen.h"
#include "pc/memory.h"

namespace zq {

namespace {
// The Alt state the bar was last drawn for; starts matching neither state.
int drawnAlt = -1;

void DrawHintForm() {
  SetColours(14, 5);
  ScreenPrintf("%80s", "");
  struct Hint {
    int16_t column;
    const char* letter;
    const char* rest;
  };
  static const Hint hints[] = {{6, "A", "ctive"},
                               {20, "B", "ank label"},
                               {38, "L", "ock out"},
                               {54, "P", "riority"},
                               {70, "S", "ecure"}};
  for (const Hint& h : hints) {
    MoveCursor(24, h.column);
    ScreenPrintf("%s", h.letter);
  }
  SetColours(15, 5);
  for (const Hint& h : hints) {
    MoveCursor(24, int16_t(h.column + 1));
    ScreenPrintf("%s", h.rest);
  }
}

void DrawNormalForm() {
  SetColours(15, 0);
  ScreenPrintf("%80s", "");
  SetColours(14, 5);
  static const struct {
    int16_t column;
    const char* key;
  } keys[] = {{11, "F3"}, {22, "F5"}, {40, "F7"}, {63, "F9"}};
  for (const auto& k : keys) {
    MoveCursor(24, k.column);
    ScreenPrintf("%s", k.key);
  }
  ShowCommandLabel(61, 0);
  ShowCommandLabel(63, 0);
  ShowCommandLabel(67, 0);
  DrawFileName();
}
}  // namespace

void ShowCommandBar(int force) {
  int alt = (PeekWord(0x40, 0x17) & pc::SHIFT_ALT) ? 1 : 0;
  if (!force && alt == drawnAlt) return;
  drawnAlt = alt;
  SaveCursor();
  int wasVisible = CursorVisible();
  HideCursor();
  MoveCursor(24, 1);
  if (alt) {
    DrawHintForm();
  } else {
    DrawNormalForm();
  }
  if (wasVisible) ShowCursor();
  RestoreCursor();
}

void ResetCommandBar() { drawnAlt = -1; }

}  // namespace zq
