// The PC keyboard's scan codes, as the second byte of an extended key read without echo.
#pragma once
#include <cstdint>

namespace pc {

enum : uint8_t {
  SCAN_SHIFT_TAB = 15,
  SCAN_ALT_P = 25,
  SCAN_ALT_A = 30,
  SCAN_ALT_S = 31,
  SCAN_ALT_D = 32,
  SCAN_ALT_L = 38,
  SCAN_ALT_B = 48,
  SCAN_F1 = 59,
  SCAN_F3 = 61,
  SCAN_F5 = 63,
  SCAN_F6 = 64,
  SCAN_F7 = 65,
  SCAN_F8 = 66,
  SCAN_F9 = 67,
  SCAN_HOME = 71,
  SCAN_UP = 72,
  SCAN_PGUP = 73,
  SCAN_LEFT = 75,
  SCAN_RIGHT = 77,
  SCAN_END = 79,
  SCAN_DOWN = 80,
  SCAN_PGDN = 81,
  SCAN_INS = 82,
  SCAN_DEL = 83,
};

}  // namespace pc
