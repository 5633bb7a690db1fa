// The editor's fields: their saved texts, their geometry, and moving between them.
#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "mainscreen/display.h"
#include "mainscreen/editor_state.h"
#include "memory/memory_image.h"

namespace zq {

// dest needs room for n + 1 bytes. The last four digits of freq are the decimals: 1465200 becomes
// "146.5200", and 271234 becomes " 27.1234", padded on the left to keep the point in place.
void FormatFreqText(char* dest, int n, int32_t freq, const char* suffix) {
  // A Freq from a foreign file can print wider than the field; the field keeps its width.
  char text[48];
  std::snprintf(text, sizeof text, "%3ld.%04ld%s", long(freq / 10000), long(freq % 10000), suffix);
  size_t len = std::strlen(text);
  for (int i = 0; i < n; ++i) dest[i] = size_t(i) < len ? text[i] : ' ';
  dest[n] = 0;
}

namespace {
// The record's label need not end in a zero byte; the precision stops the read after 16
// characters, and the width pads a shorter text on the left.
void FormatLabel(char dest[17], const char label[16]) { std::snprintf(dest, 17, "%16.16s", label); }
}  // namespace

void LoadFieldTexts(EditorState& e, int record) {
  const MemoryRecord& r = MemoryImage[record];
  if (r.Flags & FLAG_HAS_FREQ) {
    FormatFreqText(e.savedFreq, 8, GetFreq(r), "");
  } else {
    std::memcpy(e.savedFreq, "        ", 9);
  }
  FormatLabel(e.savedLabel, r.Label);
}

// Points into e itself. The text is as long as the width StartField sets for the same mode, so
// copying width + 1 bytes takes its terminator along.
char* SavedText(EditorState& e) {
  switch (e.mode) {
    case FIELD_FREQ:
      return e.savedFreq;
    case FIELD_LABEL:
      return e.savedLabel;
    default:
      return e.savedBankLabel;
  }
}

// The saved text of e.mode must be loaded before this call, because the buffer is filled from it.
// e.index is left alone, so a caller that changes the field has to reset it.
void StartField(EditorState& e) {
  switch (e.mode) {
    case FIELD_FREQ:
      // Channels 0 to 9 occupy rows 12 to 21, beside the numbers DrawMainFrame prints.
      e.row = int16_t(12 + e.channel), e.column = 25, e.width = 8;
      e.foreground = 15, e.background = 2;
      break;
    case FIELD_LABEL:
      e.row = int16_t(12 + e.channel), e.column = 37, e.width = 16;
      e.foreground = 15, e.background = 6;
      break;
    case FIELD_BANK_LABEL:
      e.row = 8, e.column = 25, e.width = 16;
      e.foreground = 15, e.background = 3;
      break;
  }
  std::memcpy(e.buffer, SavedText(e), size_t(e.width) + 1);
  RewriteField(e);
}

void RewriteField(EditorState& e) {
  SetColours(e.foreground, e.background);
  MoveCursor(e.row, e.column);
  ScreenPrintf("%s", e.buffer);
}

void RestoreBankLabel(EditorState& e) {
  SetColours(15, 3);
  MoveCursor(8, 25);
  ScreenPrintf("%s", e.savedBankLabel);
}

void SwitchField(EditorState& e, EditField to) {
  if (e.mode == FIELD_BANK_LABEL) RestoreBankLabel(e);
  // Redrawing the row from the record removes uncommitted typing from the screen. It has to
  // precede StartField, which paints the new field over the row.
  DrawChannelRow(e.bank, e.channel, to != FIELD_BANK_LABEL);
  e.mode = to;
  StartField(e);
  e.index = 0;
}

}  // namespace zq
