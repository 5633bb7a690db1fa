#include "host/terminal/scan_codes.h"

#include <cstring>

namespace host {

namespace {
// US layout rows, unshifted and shifted, with the scan code of each key's position.
struct KeyPos {
  char plain, shifted;
  uint8_t scan;
};
constexpr KeyPos kKeys[] = {
    {'1', '!', 2},  {'2', '@', 3},   {'3', '#', 4},  {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},  {'7', '&', 8},   {'8', '*', 9},  {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12}, {'=', '+', 13},  {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18},
    {'r', 'R', 19}, {'t', 'T', 20},  {'y', 'Y', 21}, {'u', 'U', 22}, {'i', 'I', 23},
    {'o', 'O', 24}, {'p', 'P', 25},  {'[', '{', 26}, {']', '}', 27}, {'a', 'A', 30},
    {'s', 'S', 31}, {'d', 'D', 32},  {'f', 'F', 33}, {'g', 'G', 34}, {'h', 'H', 35},
    {'j', 'J', 36}, {'k', 'K', 37},  {'l', 'L', 38}, {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41}, {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46},
    {'v', 'V', 47}, {'b', 'B', 48},  {'n', 'N', 49}, {'m', 'M', 50}, {',', '<', 51},
    {'.', '>', 52}, {'/', '?', 53},  {' ', ' ', 57},
};

struct NamedScans {
  uint8_t plain, shift, ctrl, alt;
};
// Indexed by NamedKey. Enhanced-keyboard codes for the modified forms.
constexpr NamedScans kNamed[] = {
    {72, 72, 141, 152},   {80, 80, 145, 160},   {77, 77, 116, 157}, {75, 75, 115, 155},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {82, 82, 146, 162}, {83, 83, 147, 163},
    {73, 73, 132, 153},   {81, 81, 118, 161},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
};
}  // namespace

uint8_t ScanOfAscii(uint8_t ascii) {
  switch (ascii) {
    case 8:
      return 14;
    case 9:
      return 15;
    case 13:
      return 28;
    case 27:
      return 1;
    default:
      break;
  }
  for (const KeyPos& k : kKeys) {
    if (uint8_t(k.plain) == ascii || uint8_t(k.shifted) == ascii) return k.scan;
  }
  // Control characters come from Ctrl with a letter or a bracket key.
  if (ascii >= 1 && ascii <= 26) return ScanOfAscii(uint8_t('a' + ascii - 1));
  if (ascii >= 28 && ascii <= 31) {
    static constexpr uint8_t kCtrlPunct[] = {43, 27, 7, 12};  // \ ] ^ _
    return kCtrlPunct[ascii - 28];
  }
  return 0;
}

uint8_t AltScanOfAscii(uint8_t ch) {
  if (ch >= '1' && ch <= '9') return uint8_t(120 + ch - '1');
  if (ch == '0' || ch == ')') return 129;
  if (ch == '-' || ch == '_') return 130;
  if (ch == '=' || ch == '+') return 131;
  if (ch <= 0x20 || ch > 0x7E) return 0;
  // Letters and the punctuation keys between them have Alt forms at their own scan codes.
  return ScanOfAscii(ch);
}

PcKey NamedPcKey(NamedKey key, uint8_t mods) {
  const NamedScans& s = kNamed[int(key)];
  if (mods & MOD_ALT) return {0, s.alt};
  if (mods & MOD_CTRL) return {0, s.ctrl};
  if (mods & MOD_SHIFT) return {0, s.shift};
  return {0, s.plain};
}

PcKey CharPcKey(uint8_t ch, uint8_t mods) {
  if (mods & MOD_ALT) {
    uint8_t scan = AltScanOfAscii(ch);
    if (scan) return {0, scan};
    mods = uint8_t(mods & ~MOD_ALT);  // no Alt form: the key as typed
  }
  if ((mods & MOD_CTRL) && ch >= 0x40 && ch <= 0x7E) {
    uint8_t c = uint8_t(ch & 0x1F);
    if (c == 0 || c == 27) return {0, 0};  // Ctrl-@ and Ctrl-[ give nothing useful here
    return {c, ScanOfAscii(c)};
  }
  return {ch, ScanOfAscii(ch)};
}

}  // namespace host
