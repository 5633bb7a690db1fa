// Row 4 of the main screen: the ID stamp and the priority channel.
#include "console/screen.h"
#include "mainscreen/display.h"
#include "memory/memory_image.h"

namespace zq {

void DrawStamp() {
  MoveCursor(4, 19);
  SetColours(15, 1);
  ScreenPrintf("%16.16s", Header().Label);
}

void DrawPriority() {
  SetColours(15, 3);
  MoveCursor(4, 62);
  ScreenPrintf(" %d,%2d ", (Priority() >> 4) % 10, Priority() & 0x0F);
}

}  // namespace zq
