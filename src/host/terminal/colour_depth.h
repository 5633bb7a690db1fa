// How many colours the terminal can show, as it says through its environment.
#pragma once

namespace host {

enum class ColourDepth { k16, k256, kTrue };

// COLORTERM truecolor / 24bit: 24-bit; a TERM naming 256color: 256; else 16.
ColourDepth ChooseColourDepth(const char* colorterm, const char* term);

}  // namespace host
