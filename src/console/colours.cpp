// The current attribute and the mapping of colour pairs onto a monochrome display.
#include "console/screen.h"

namespace zq {

uint8_t CurrentAttr = 7;
uint16_t MonoMode = 0;

namespace {
// Folds a colour pair onto the attributes a monochrome adapter can show (normal,
// bright, reverse, each with or without blink). Mapped attributes map to themselves.
void MapToMono(int& foreground, int& background) {
  int blink = background & 8;
  background &= 7;
  if (background == 0 || background == 1) {
    background = 0;
  } else if (background == 5) {
    background = 0;
    foreground = foreground == 15 ? 7 : 15;
  } else {
    background = 7;
  }
  if (foreground >= 9) {
    foreground = 15;
  } else if (foreground >= 1) {
    foreground = 7;
  }
  if (foreground == background) foreground = foreground == 0 ? 7 : 0;
  background |= blink;
}
}  // namespace

void SetColours(int foreground, int background) {
  foreground &= 15;
  background &= 15;
  if (MonoMode) MapToMono(foreground, background);
  CurrentAttr = uint8_t(background * 16 + foreground);
}

}  // namespace zq
