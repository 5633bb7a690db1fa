// Blanking the whole screen.
#include "console/screen.h"
#include "pc/video_bios.h"

namespace zq {

void ClearScreen() {
  pc::VideoScrollUp(0, 7, 0, 0, 24, 79);  // always attribute 7; CurrentAttr is kept
  MoveCursor(1, 1);
}

}  // namespace zq
