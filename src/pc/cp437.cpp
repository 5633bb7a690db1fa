#include "pc/cp437.h"

#include <unordered_map>

namespace pc {

namespace {
// The display glyphs: codes 0-31 and 127 are drawn as the symbols the PC's character
// generator shows, never as control characters.
constexpr char16_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t kHigh[129] = {
    0x2302,  // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLow[code];
  if (code < 127) return code;
  return kHigh[code - 127];
}

void AppendCp437Utf8(std::string& out, uint8_t code) {
  char32_t u = Cp437ToUnicode(code);
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

int UnicodeToCp437Code(char32_t cp) {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> m;
    for (int code = 1; code < 256; ++code) m.emplace(Cp437ToUnicode(uint8_t(code)), code);
    return m;
  }();
  auto it = table.find(cp);
  return it == table.end() ? -1 : it->second;
}

bool DecodeUtf8(const std::string& text, size_t at, char32_t& cp, size_t& length) {
  length = 1;
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  unsigned char c = byte(0);
  if (c < 0x80) {
    cp = c;
    return true;
  }
  size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                 : c >= 0xE0 && c <= 0xEF ? 2
                 : c >= 0xF0 && c <= 0xF4 ? 3
                                          : 0;
  if (extra == 0 || at + extra >= text.size()) return false;
  char32_t value = c & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  if (value < kLeast[extra] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return false;
  }
  cp = value;
  length = extra + 1;
  return true;
}

std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    size_t length;
    int code = DecodeUtf8(text, i, cp, length) ? UnicodeToCp437Code(cp) : -1;
    out += code > 0 ? char(code) : '?';
    i += length;
  }
  return out;
}

}  // namespace pc
