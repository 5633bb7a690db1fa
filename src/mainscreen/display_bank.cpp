// The bank selector (row 6) and a whole bank page: its digit, label and ten channels.
#include "console/screen.h"
#include "console/windows.h"
#include "mainscreen/display.h"
#include "memory/memory_image.h"

namespace zq {

void DrawBankSelector(int current) {
  uint16_t mask = BankMask();
  for (int k = 1; k <= 10; ++k) {
    MoveCursor(6, int16_t(5 * k + 12));
    int foreground = k == current + 1 ? 15 : 7;
    int background = (mask >> (k - 1)) & 1 ? 4 : 1;
    SetColours(foreground, background);
    ScreenPrintf(" %d ", k % 10);
  }
}

void DrawBankPage(int bank, int selected) {
  SetColours(10, 1);
  FillPanel(12, 26, 21, 65, 0);
  MoveCursor(8, 20);
  ScreenPrintf("%2d", (bank + 1) % 10);
  DrawBankSelector(bank);
  MoveCursor(8, 24);
  SetColours(15, 3);
  ScreenPrintf(" %16.16s ", MemoryImage[BANK_RECORD + bank].Label);
  for (int n = 0; n < 10; ++n) DrawChannelRow(bank, n, n == selected);
}

}  // namespace zq
