// The keyboard as DOS gives it: a buffer of (ASCII, scan) keystrokes filled by the host,
// read without echo one byte at a time (an extended key reads as 0, then its scan code).
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

// Host side: queue one keystroke. ascii 0 marks an extended key.
void PushKey(uint8_t ascii, uint8_t scan);
bool KeyBufferFull();

// DOS function 0Bh: non-zero when a byte can be read.
bool DosKeyAvailable();
// DOS function 07h: one byte without echo; waits (through the idle service) for a key.
uint8_t DosReadKey();

void ResetKeyboard();

// Host side: told of each keystroke as the program takes it from the buffer (what it
// has read, not what was typed ahead); an empty function tells nothing. Survives
// power-on.
using KeyWatcher = std::function<void(uint8_t ascii, uint8_t scan)>;
void WatchKeys(KeyWatcher watcher);

}  // namespace pc
