// Blanking a panel with its one-column margin, and framing it.
#include "console/console_internal.h"
#include "console/screen.h"
#include "console/windows.h"
#include "pc/video_bios.h"

namespace zq {

namespace console {

void BlankPanel(int top, int left, int bottom, int right) {
  // The margin of a panel at column 1 or 80 would lie off the screen; it is clipped.
  int firstColumn = left - 2 < 0 ? 0 : left - 2;
  int lastColumn = right > 79 ? 79 : right;
  pc::VideoScrollUp(0, CurrentAttr, uint8_t(top - 1), uint8_t(firstColumn), uint8_t(bottom - 1),
                    uint8_t(lastColumn));
}

}  // namespace console

void FillPanel(int16_t top, int16_t left, int16_t bottom, int16_t right, int style) {
  console::BlankPanel(top, left, bottom, right);
  if (style != 0) DrawBox(top - 1, left - 1, bottom - 1, right - 1, style);
}

}  // namespace zq
