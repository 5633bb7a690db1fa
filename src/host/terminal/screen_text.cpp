/*
 * Copies the text screen out in two passes: the first measures each row and finds the span in use,
 * the second writes that span as UTF-8.
 */
#include "host/terminal/screen_text.h"

#include "host/terminal/screen_renderer.h"
#include "pc/cp437.h"

namespace host {

namespace {
bool Blank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }
}  // namespace

std::string ScreenTextLines(const uint8_t* cells) {
  int first = -1, last = -1;
  int width[kScreenRows] = {};
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // The last non-blank column wins: text in columns 2 to 5 gives width 6, so the indent stays.
      if (!Blank(cells[2 * (row * kScreenColumns + column)])) width[row] = column + 1;
    }
    if (width[row] > 0) {
      if (first < 0) first = row;
      last = row;
    }
  }
  std::string out;
  if (first < 0) return out;
  for (int row = first; row <= last; ++row) {
    // A blank row inside the span has width 0 and yields a bare line end.
    for (int column = 0; column < width[row]; ++column) {
      uint8_t ch = cells[2 * (row * kScreenColumns + column)];
      pc::AppendCp437Utf8(out, Blank(ch) ? uint8_t(' ') : ch);
    }
    out += '\n';
  }
  return out;
}

}  // namespace host
