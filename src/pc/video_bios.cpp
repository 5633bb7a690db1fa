#include "pc/video_bios.h"

#include <atomic>

#include "pc/memory.h"

namespace pc {

namespace {
std::atomic<uint64_t> generation{0};
constexpr int kRows = 25, kColumns = 80;

// Two bytes a cell, character first: row 1, column 2 lies at byte 2 * (80 + 2) = 164. Row and
// column must already be in range.
uint8_t* Cell(int row, int column) { return VideoCells() + 2 * (row * kColumns + column); }

void ScrollRect(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                uint8_t right) {
  if (bottom >= kRows) bottom = kRows - 1;
  if (right >= kColumns) right = kColumns - 1;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines >= height) lines = uint8_t(height);
  for (int i = 0; i < height; ++i) {
    int dst = up ? top + i : bottom - i;
    int src = up ? dst + lines : dst - lines;
    bool blank = i >= height - lines;
    for (int c = left; c <= right; ++c) {
      uint8_t* d = Cell(dst, c);
      if (blank) {
        d[0] = ' ';
        d[1] = attr;
      } else {
        uint8_t* s = Cell(src, c);
        d[0] = s[0];
        d[1] = s[1];
      }
    }
  }
  TouchVideo();
}
}  // namespace

uint64_t VideoGeneration() { return generation.load(std::memory_order_relaxed); }
// Relaxed order keeps the count exact but does not order the cell writes for another thread.
void TouchVideo() { generation.fetch_add(1, std::memory_order_relaxed); }

void VideoSetCursorType(uint16_t type) {
  PokeWord(BDA_CURSOR_TYPE, type);  // end line at 0040:0060, start line at 0040:0061
  TouchVideo();
}

void VideoSetCursorPos(uint8_t row, uint8_t column) {
  PokeByte(BDA_CURSOR_POS, column);
  PokeByte(BDA_CURSOR_POS + 1, row);
  TouchVideo();
}

void VideoGetCursorPos(uint8_t& row, uint8_t& column) {
  column = PeekByte(BDA_CURSOR_POS);
  row = PeekByte(BDA_CURSOR_POS + 1);
}

void VideoScrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right) {
  ScrollRect(true, lines, attr, top, left, bottom, right);
}

void VideoScrollDown(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right) {
  ScrollRect(false, lines, attr, top, left, bottom, right);
}

void VideoWriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
  uint8_t row, column;
  VideoGetCursorPos(row, column);
  // Past the last column the adapter's address arithmetic would run on into the next
  // row; this display simply drops such characters.
  for (int i = 0; i < count; ++i) {
    int c = column + i;
    if (row >= kRows || c >= kColumns) break;
    uint8_t* d = Cell(row, c);
    d[0] = ch;
    d[1] = attr;
  }
  TouchVideo();
}

uint8_t CellChar(int row, int column) { return Cell(row, column)[0]; }
uint8_t CellAttr(int row, int column) { return Cell(row, column)[1]; }

}  // namespace pc
