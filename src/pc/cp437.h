// Code page 437: the glyph of each of the 256 character codes, as Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

char32_t Cp437ToUnicode(uint8_t code);
// Appends the UTF-8 form of the code's glyph.
void AppendCp437Utf8(std::string& out, uint8_t code);

}  // namespace pc
