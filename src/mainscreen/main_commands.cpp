// Alt-P, Alt-A, Alt-L and Alt-S: priority channel, bank enable, lockout and secure.
#include "mainscreen/main_commands.h"

#include "console/screen.h"
#include "mainscreen/display.h"
#include "memory/memory_image.h"

namespace zq {

bool MakePriority(int bank, int channel) {
  if (!(MemoryImage[bank * 10 + channel].Flags & FLAG_HAS_FREQ)) return false;
  // Erase the old mark on the row of the old priority channel's number; a foreign
  // file's channel number outside 1..10 names no row of the list.
  int old = Priority() & 0x0F;
  if (old >= 1 && old <= 10) {
    MoveCursor(int16_t(11 + old), 16);
    SetColours(10, 1);
    ScreenPrintf(" ");
  }
  Priority() = uint8_t(((bank + 1) << 4) | (channel + 1));
  SetChanged(Header());
  ImageChanged = 1;
  DrawPriority();
  DrawChannelRow(bank, channel, 0);
  return true;
}

bool ToggleBankActive(int bank) {
  uint16_t mask = uint16_t(BankMask() ^ (1u << bank));
  if ((mask & BANK_MASK_BITS) == 0) return false;  // never leave no bank enabled
  SetBankMask(mask);
  SetChanged(Header());
  ImageChanged = 1;
  DrawBankSelector(bank);
  return true;
}

bool ToggleChannelFlag(int bank, int channel, uint8_t flag) {
  MemoryRecord& r = MemoryImage[bank * 10 + channel];
  if (!(r.Flags & FLAG_HAS_FREQ)) return false;
  r.Flags ^= flag;
  SetChanged(r);
  ImageChanged = 1;
  DrawChannelMarks(bank, channel);
  return true;
}

}  // namespace zq
