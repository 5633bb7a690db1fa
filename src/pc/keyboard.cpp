#include "pc/keyboard.h"

#include <deque>
#include <utility>

#include "pc/idle.h"

namespace pc {

namespace {
struct Keystroke {
  uint8_t ascii, scan;
};
std::deque<Keystroke> buffer;
bool scanPending = false;
uint8_t pendingScan = 0;
constexpr size_t kBufferSize = 64;
KeyWatcher watcher;
}  // namespace

void WatchKeys(KeyWatcher w) { watcher = std::move(w); }

// When 64 keystrokes are already queued, a new one is dropped without notice.
void PushKey(uint8_t ascii, uint8_t scan) {
  if (buffer.size() < kBufferSize) buffer.push_back({ascii, scan});
}

bool KeyBufferFull() { return buffer.size() >= kBufferSize; }

bool DosKeyAvailable() { return scanPending || !buffer.empty(); }

uint8_t DosReadKey() {
  if (scanPending) {
    scanPending = false;
    return pendingScan;
  }
  while (buffer.empty()) Idle(Wait::Key);
  Keystroke k = buffer.front();
  buffer.pop_front();
  if (watcher) watcher(k.ascii, k.scan);
  if (k.ascii == 0) {
    scanPending = true;
    pendingScan = k.scan;
  }
  return k.ascii;
}

void ResetKeyboard() {
  buffer.clear();
  scanPending = false;
  pendingScan = 0;
}

}  // namespace pc
