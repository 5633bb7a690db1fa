// Whole screen rows copied straight between video memory and a window's block.
#include <cstring>

#include "console/console_internal.h"
#include "console/screen.h"
#include "pc/idle.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/video_bios.h"

namespace zq::console {

namespace {
constexpr int kRowBytes = 160;
constexpr uint16_t kCgaStatus = 0x3DA;
constexpr int kPollsBeforeIdle = 64;

// A CGA shows snow when its memory is touched outside a retrace. A real retrace
// comes within microseconds; the idle call only keeps a stuck status port from
// spinning the host.
void WaitWhileRetrace(bool inRetrace) {
  int polls = 0;
  while (((pc::inp(kCgaStatus) & 1) != 0) == inRetrace) {
    if (++polls >= kPollsBeforeIdle) {
      pc::Idle(pc::Wait::Other);
      polls = 0;
    }
  }
}

bool NeedsRetraceWait() {
  bool mono = (PeekWord(0x40, 0x10) & 0x30) == 0x30;
  return !mono && (PeekWord(0x40, 0x87) & 0xFF) == 0;
}

uint8_t* RowsAt(int first) {
  bool mono = (PeekWord(0x40, 0x10) & 0x30) == 0x30;
  uint32_t segment = mono ? pc::VIDEO_MONO : pc::VIDEO_COLOUR;
  return pc::Ram() + segment + (first - 1) * kRowBytes;
}

void MoveWords(uint8_t* to, const uint8_t* from, int bytes) {
  if (!NeedsRetraceWait()) {
    std::memcpy(to, from, size_t(bytes));
    return;
  }
  for (int i = 0; i < bytes; i += 2) {
    WaitWhileRetrace(true);   // one already under way may be nearly over
    WaitWhileRetrace(false);  // wait for the next to begin
    to[i] = from[i];
    to[i + 1] = from[i + 1];
  }
}
}  // namespace

void SaveRows(int first, int last, uint8_t* block) {
  MoveWords(block, RowsAt(first), (last - first + 1) * kRowBytes);
}

void RestoreRows(int first, int last, const uint8_t* block) {
  MoveWords(RowsAt(first), block, (last - first + 1) * kRowBytes);
  pc::TouchVideo();
}

}  // namespace zq::console
