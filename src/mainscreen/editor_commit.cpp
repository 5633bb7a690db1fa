// Committing a field into the MemoryImage, and clearing a channel.
#include <cstring>

#include "console/screen.h"
#include "mainscreen/display.h"
#include "mainscreen/editor_state.h"
#include "memory/memory_image.h"
#include "radio/freq_plan.h"

namespace zq {

// Text that does not parse only beeps: record, buffer and cursor stay as they are for correcting.
// A good frequency is stored and editing moves on to the label.
void CommitFreq(EditorState& e) {
  MemoryRecord& r = MemoryImage[e.record];
  int32_t freq = 0;
  if (!ParseFreqText(e.buffer, &freq)) {
    Beep();
    return;
  }
  SetFreq(r, freq);
  if (!(r.Flags & FLAG_HAS_FREQ)) {
    // A bank is enabled by its first frequency; the label field offers the frequency.
    r.Flags |= FLAG_HAS_FREQ;
    SetBankMask(uint16_t(BankMask() | (1u << e.bank)));
    SetChanged(Header());
    ImageChanged = 1;
    DrawBankSelector(e.bank);
    // Must come before SwitchField, which fills the edit buffer from savedLabel. 1465200 gives
    // "146.5200 MHZ    ", exactly 16 characters; the record's own label changes only when the
    // label is committed.
    FormatFreqText(e.savedLabel, 16, freq, " MHZ    ");
  }
  r.Flags &= uint8_t(~FLAG_LOCKOUT);  // entering a frequency unlocks the channel
  SetChanged(r);
  ImageChanged = 1;
  FormatFreqText(e.savedFreq, 8, freq, "");
  SwitchField(e, FIELD_LABEL);
}

void CommitLabel(EditorState& e) {
  MemoryRecord& r = MemoryImage[e.record];
  std::memcpy(r.Label, e.buffer, 16);
  std::memcpy(e.savedLabel, e.buffer, 17);
  SetChanged(r);
  ImageChanged = 1;
  RewriteField(e);
  e.running = false;
  // 80 is the PC scan code of the Down arrow, so the main loop goes on to the next channel as if
  // that key had been pressed.
  e.result = {0, 80};
}

void CommitBankLabel(EditorState& e) {
  MemoryRecord& r = MemoryImage[BANK_RECORD + e.bank];
  std::memcpy(r.Label, e.buffer, 16);
  // The saved text follows the commit, terminator included, so that a later Esc or
  // RestoreBankLabel shows the new label.
  std::memcpy(e.savedBankLabel, e.buffer, 17);
  SetChanged(r);
  ImageChanged = 1;
  RewriteField(e);
  e.mode = FIELD_FREQ;
  DrawChannelRow(e.bank, e.channel, 1);
  StartField(e);
  e.index = 0;
}

void ClearChannel(EditorState& e) {
  MemoryRecord& r = MemoryImage[e.record];
  // Assigning the whole byte also drops FLAG_HAS_FREQ, which is why LoadFieldTexts below yields a
  // blank frequency.
  r.Flags = FLAG_LOCKOUT;
  std::memset(r.Label, ' ', 16);
  SetChanged(r);
  ImageChanged = 1;
  LoadFieldTexts(e, e.record);
  DrawChannelRow(e.bank, e.channel, 1);
  StartField(e);
}

}  // namespace zq
