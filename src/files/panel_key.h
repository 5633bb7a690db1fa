// One keystroke for the panels: waits (idling) for a key and reads it without echo.
#pragma once
#include <cstdint>

namespace zq {

struct PanelKey {
  uint8_t ascii;  // 0 for an extended key
  uint8_t scan;   // the scan code of an extended key, else 0
};

PanelKey WaitPanelKey();

}  // namespace zq
