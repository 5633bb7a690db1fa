// The PC keyboard's scan codes: what the BIOS pairs with each keystroke.
#pragma once
#include <cstdint>

namespace host {

// A key that has no character of its own.
enum class NamedKey : uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kIns,
  kDel,
  kPgUp,
  kPgDn,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Modifier bits as terminals number them (xterm's parameter minus one).
enum : uint8_t { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4 };

struct PcKey {
  uint8_t ascii, scan;
};

// The scan code of the key that types an ASCII character on a US keyboard; 0 if none.
uint8_t ScanOfAscii(uint8_t ascii);

// Alt held with the key that types ch: (0, Alt scan code), or scan 0 when the PC
// keyboard has no Alt form for it.
uint8_t AltScanOfAscii(uint8_t ch);

// A named key with modifiers as the BIOS gives it (always ascii 0).
PcKey NamedPcKey(NamedKey key, uint8_t mods);

// A character key with modifiers: Alt forms, Ctrl forms, or the character itself (also
// when Alt has no form for it).
// ascii 0 and scan 0 mean the combination gives nothing.
PcKey CharPcKey(uint8_t ch, uint8_t mods);

}  // namespace host
