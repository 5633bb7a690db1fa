// A PC text attribute as terminal rendition (SGR) parameters.
#pragma once
#include <cstdint>
#include <string>

#include "host/terminal/colour_depth.h"

namespace host {

// What a cell looks like on the terminal: colours (PC numbers 0..15) or the
// monochrome renditions, and blinking.
struct Rendition {
  bool mono = false;
  uint8_t fg = 7, bg = 0;                                                // colour only
  bool bold = false, faint = false, underline = false, reverse = false,  // mono only
      invisible = false;
  bool blink = false;
  bool operator==(const Rendition&) const = default;
};

// The rendition of an attribute byte: bits 0-3 foreground, 4-6 background, 7 blink; on
// a monochrome adapter the same bits give intensity, underline and reverse video.
Rendition RenditionOf(uint8_t attr, bool mono);

// Any attribute folded onto the eight a monochrome screen tells apart (normal, bright,
// reverse and bright reverse, each with or without blink) the way the program's own
// monochrome mapping folds colour pairs: those eight stay as they are, and the colour
// pairs drawn under /M on a monochrome screen keep every cell readable and a selection
// apart from its neighbours, where the adapter itself would show grey on grey, nothing,
// or a selected field like the others.
uint8_t MonochromeAttributeOf(uint8_t attr);

// A monochrome attribute in the adapter's own shades of grey (black, grey, dark grey,
// white), for a terminal whose underline and faint are colours of its own.
Rendition ShadesOf(uint8_t attr);

// The SGR parameters that turn rendition from into to (from unknown when fromValid is
// false), without the leading CSI and the final 'm'.
std::string SgrChange(const Rendition& from, bool fromValid, const Rendition& to,
                      ColourDepth depth);

// The xterm 256-colour index nearest a PC colour.
int Xterm256Of(uint8_t pcColour);

}  // namespace host
