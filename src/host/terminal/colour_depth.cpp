/*
 * Maps two possibly null strings to a colour depth: colorterm must match exactly and wins, while
 * term need only contain 256color.
 */
#include "host/terminal/colour_depth.h"

#include <cstring>

namespace host {

ColourDepth ChooseColourDepth(const char* colorterm, const char* term) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColourDepth::kTrue;
  }
  if (term && std::strstr(term, "256color")) return ColourDepth::k256;
  return ColourDepth::k16;
}

}  // namespace host
