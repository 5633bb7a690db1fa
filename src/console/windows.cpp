// The stack of up to three pop-up windows, each saving the whole rows it covers.
#include "console/windows.h"

#include <cstdlib>

#include "console/console_internal.h"
#include "console/screen.h"
#include "pc/dos.h"
#include "pc/video_bios.h"

namespace zq {

namespace {
struct WindowEntry {
  uint8_t top, left, bottom, right;
  uint8_t* savedRows;
};

constexpr int kMaxWindows = 3;
WindowEntry windowStack[kMaxWindows];
int16_t depth = -1;  // index of the top entry, -1 when none is open
}  // namespace

int OpenWindow(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  if (depth >= kMaxWindows - 1) {
    pc::DosWriteStdout("\a\a", 2);
    return -1;
  }
  if (top < 1 || top > 25 || bottom < 1 || bottom > 25) return -1;
  if (left < 1 || left > 80 || right < 1 || right > 80) return -1;
  if (top > bottom || left > right) return -1;
  auto* block = static_cast<uint8_t*>(std::malloc(size_t(bottom - top + 1) * 160));
  if (!block) return -1;
  windowStack[++depth] = {uint8_t(top), uint8_t(left), uint8_t(bottom), uint8_t(right), block};
  console::SaveRows(top, bottom, block);
  ClearJunctions();  // the frame joins none of the lines under it
  console::BlankPanel(top, left, bottom, right);
  DrawBox(top - 1, left - 1, bottom - 1, right - 1, 2);
  return 0;
}

int CloseWindow() {
  if (depth < 0) return -1;
  WindowEntry& w = windowStack[depth];
  console::RestoreRows(w.top, w.bottom, w.savedRows);
  std::free(w.savedRows);
  w = WindowEntry{};
  --depth;
  return 0;
}

void ScrollWindow(int direction) {
  if (depth < 0) return;
  const WindowEntry& w = windowStack[depth];
  // The interior only: rows top + 1 .. bottom - 1, columns left + 1 .. right - 1.
  if (w.bottom - w.top < 2 || w.right - w.left < 2) return;
  uint8_t top = w.top, left = w.left, bottom = uint8_t(w.bottom - 2), right = uint8_t(w.right - 2);
  if (direction == 6) {
    pc::VideoScrollUp(1, CurrentAttr, top, left, bottom, right);
  } else if (direction == 7) {
    pc::VideoScrollDown(1, CurrentAttr, top, left, bottom, right);
  }
}

void MoveInWindow(int16_t row, int16_t column) {
  if (depth < 0) {
    MoveCursor(row, column);
    return;
  }
  const WindowEntry& w = windowStack[depth];
  MoveCursor(int16_t(row + w.top - 1), int16_t(column + w.left - 1));
}

int WindowDepth() { return depth; }

void ResetWindows() {
  for (int i = 0; i <= depth; ++i) std::free(windowStack[i].savedRows);
  for (WindowEntry& w : windowStack) w = WindowEntry{};
  depth = -1;
  ClearJunctions();
}

}  // namespace zq
