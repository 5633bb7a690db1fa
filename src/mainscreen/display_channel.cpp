// One channel row of the bank page: priority mark, frequency, label and marks.
#include "console/screen.h"
#include "mainscreen/display.h"
#include "memory/memory_image.h"

namespace zq {

void DrawChannelRow(int bank, int channel, int selected) {
  const MemoryRecord& r = MemoryImage[bank * 10 + channel];
  int16_t row = int16_t(12 + channel);

  MoveCursor(row, 16);
  SetColours(10, 1);
  // Priority() packs bank and channel, both counted from 1, into two nibbles: 0x3A is bank 2,
  // channel 9 here. A zero nibble gives -1 and matches no row.
  bool priority = (Priority() >> 4) - 1 == bank && (Priority() & 0x0F) - 1 == channel;
  ScreenPrintf("%s", priority ? "P" : " ");

  MoveCursor(row, 24);
  if (selected) {
    SetColours(15, 2);
  } else {
    SetColours(10, 1);
  }
  if (r.Flags & FLAG_HAS_FREQ) {
    int32_t freq = GetFreq(r);
    // The frequency is held in ten-thousandths: 1550250 prints as " 155.0250 ". Both branches fill
    // ten columns, so either one overwrites the other.
    ScreenPrintf("%4ld.%04ld ", long(freq / 10000), long(freq % 10000));
  } else {
    ScreenPrintf(" -------- ");
  }

  MoveCursor(row, 36);
  if (selected) {
    SetColours(15, 6);
  } else {
    SetColours(15, 1);
  }
  ScreenPrintf(" %16.16s ", r.Label);

  DrawChannelMarks(bank, channel);
}

void DrawChannelMarks(int bank, int channel) {
  const MemoryRecord& r = MemoryImage[bank * 10 + channel];
  MoveCursor(int16_t(12 + channel), 54);
  SetColours(14, 1);
  // The blanks are as wide as the mark, which erases an old one and keeps SECURE in its column.
  ScreenPrintf("%s", (r.Flags & FLAG_LOCKOUT) ? "  L/O  " : "       ");
  SetColours(12, 1);
  ScreenPrintf("%s", (r.Flags & FLAG_SECURE) ? "SECURE" : "      ");
}

}  // namespace zq
