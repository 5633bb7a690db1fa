// The junction map: which lines pass through each cell, and the glyph that follows.
#include <cstring>

#include "console/console_internal.h"
#include "console/screen.h"
#include "console/windows.h"
#include "pc/video_bios.h"

namespace zq {

uint8_t JunctionMap[80 * 25];

namespace {
constexpr uint8_t kHorizontalDirs = 0x03, kVerticalDirs = 0x0C;
constexpr uint8_t kHorizontalStyle = 0x30, kVerticalStyle = 0xC0;

uint8_t GlyphOf(uint8_t junction) {
  int group = ((junction & 0x80) ? 2 : 0) + ((junction & 0x20) ? 1 : 0);
  return BoxGlyphs[16 * group + (junction & 0x0F)];
}
}  // namespace

void ClearJunctions() { std::memset(JunctionMap, 0, sizeof JunctionMap); }

namespace console {

void MergeCell(int column, int row, uint8_t bits) {
  uint8_t& cell = JunctionMap[row * 80 + column];
  uint8_t old = cell;
  uint8_t merged = old | bits;
  // Single and double in one orientation cannot share a cell: the first line keeps it.
  if ((merged & kHorizontalStyle) == kHorizontalStyle) return;
  if ((merged & kVerticalStyle) == kVerticalStyle) return;
  uint8_t updated = merged;
  if ((bits & (kHorizontalStyle | kVerticalStyle)) == 0) {
    // Style 0 removes the segment's directions, and a style that no longer has one.
    updated = uint8_t(old & ~(bits & 0x0F));
    if ((updated & kHorizontalDirs) == 0) updated &= uint8_t(~kHorizontalStyle);
    if ((updated & kVerticalDirs) == 0) updated &= uint8_t(~kVerticalStyle);
  }
  cell = updated;
  pc::VideoSetCursorPos(uint8_t(row), uint8_t(column));
  pc::VideoWriteCharAttr(GlyphOf(updated), CurrentAttr, 1);
}

}  // namespace console
}  // namespace zq
