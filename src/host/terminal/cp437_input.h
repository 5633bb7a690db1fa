// Typed Unicode characters back to the code page the program reads.
#pragma once
#include <cstdint>

namespace host {

// The CP437 code whose glyph is cp, or -1 when the code page has none.
int UnicodeToCp437(char32_t cp);

}  // namespace host
