// The screen module back to its load-time state.
#include "console/screen.h"
#include "console/screen_state.h"

namespace zq {

void ResetScreenState() {
  CurrentAttr = 7;
  MonoMode = 0;
  console::cursor = console::CursorState{};
}

}  // namespace zq
