// Code page 437: the glyph of each of the 256 character codes, as Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

char32_t Cp437ToUnicode(uint8_t code);
// Appends the UTF-8 form of the code's glyph.
void AppendCp437Utf8(std::string& out, uint8_t code);
// The code whose glyph is cp, or -1 when the code page has none. Codes 32..126 are their
// own glyphs; 0 is never given (it shows as a blank, and a blank is 32).
int UnicodeToCp437Code(char32_t cp);
// Decodes one UTF-8 character at text[at]: its code point, and the bytes it took in
// length. Returns false for a malformed or cut-off sequence (length is then 1).
bool DecodeUtf8(const std::string& text, size_t at, char32_t& cp, size_t& length);
// UTF-8 text as CP437 codes for the screen; what the code page lacks becomes '?'.
std::string Utf8ToCp437(const std::string& text);

}  // namespace pc
