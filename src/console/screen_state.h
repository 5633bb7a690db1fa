// Console state shared by the cursor, colour and clearing operations; not for callers.
#pragma once
#include <cstdint>

namespace zq::console {

struct CursorState {
  int16_t rememberedRow = 0;  // last non-zero row given to MoveCursor
  uint16_t visible = 1;       // off while HideCursor is in force
  uint16_t shape = 0;         // BIOS cursor type word taken by HideCursor
  int16_t savedRow = 0;       // the one SaveCursor slot, 1-based
  int16_t savedColumn = 0;
  uint8_t savedAttr = 0;
};
extern CursorState cursor;

}  // namespace zq::console
