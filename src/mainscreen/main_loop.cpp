// The main command loop: edit the selected channel, then carry out the key that ended
// the editor.
#include "mainscreen/main_loop.h"

#include "console/screen.h"
#include "console/tones.h"
#include "files/file_selector.h"
#include "files/settings_panel.h"
#include "mainscreen/command_bar.h"
#include "mainscreen/display.h"
#include "mainscreen/editor.h"
#include "mainscreen/main_commands.h"
#include "memory/memory_image.h"
#include "pc/scan_codes.h"
#include "radio/transfers.h"

namespace zq {

// Both count from 0 to 9; together they select record bank * 10 + channel.
int16_t CurrentBank;
int16_t CurrentChannel;

namespace {

// For when the whole image may have been replaced, by a receive or by the file selector, and
// nothing on screen can be kept.
void RedrawWholePage() {
  DrawBankSelector(-1);
  DrawPriority();
  DrawStamp();
  DrawBankPage(CurrentBank, CurrentChannel);
}

// Refuses a bank outside 0 to 9 before touching the selection, so the list does not wrap around
// and the caller's false turns into a beep.
bool ToBank(int bank, int channel) {
  if (bank < 0 || bank > 9) return false;
  CurrentBank = int16_t(bank);
  CurrentChannel = int16_t(channel);
  DrawBankPage(CurrentBank, CurrentChannel);
  return true;
}

// Carries out one extended key; false when it is refused.
bool Dispatch(int16_t scan) {
  int bank = CurrentBank, channel = CurrentChannel;
  switch (scan) {
    case pc::SCAN_F1:
      SettingsPanel();
      return true;
    case pc::SCAN_F3:
      // A receive that brings nothing still returns true: the key was valid, so the main loop adds
      // no beep.
      if (ReceiveMemory()) {
        SuccessChime();
        RedrawWholePage();
      }
      return true;
    case pc::SCAN_F5:
    case pc::SCAN_F9:
      // Both keys share this call; the scan code tells SendMemory which one was pressed.
      if (SendMemory(scan)) SuccessChime();
      return true;
    case pc::SCAN_F7:
      if (FileSelector()) RedrawWholePage();
      return true;
    case pc::SCAN_ALT_P:
      return MakePriority(bank, channel);
    case pc::SCAN_ALT_A:
      return ToggleBankActive(bank);
    case pc::SCAN_ALT_S:
      return ToggleChannelFlag(bank, channel, FLAG_SECURE);
    case pc::SCAN_ALT_L:
      return ToggleChannelFlag(bank, channel, FLAG_LOCKOUT);
    case pc::SCAN_UP:
      if (channel > 0) {
        // Within a bank only the number changes; RunMainLoop has already redrawn the old row and
        // draws the new one on its next pass.
        CurrentChannel = int16_t(channel - 1);
        return true;
      }
      // Up from channel 0 of bank 3 goes to channel 9 of bank 2; from bank 0 it asks for bank -1
      // and is refused.
      return ToBank(bank - 1, 9);
    case pc::SCAN_PGUP:
      return ToBank(bank - 1, 0);
    case pc::SCAN_DOWN:
      if (channel < 9) {
        CurrentChannel = int16_t(channel + 1);
        return true;
      }
      return ToBank(bank + 1, 0);
    case pc::SCAN_PGDN:
      return ToBank(bank + 1, 0);
    default:
      return false;
  }
}

}  // namespace

// Each pass edits one channel and then carries out one key. Esc from the editor is the only way
// out, and it returns before any command runs.
void RunMainLoop() {
  for (;;) {
    DrawChannelRow(CurrentBank, CurrentChannel, 1);
    EditResult key = EditEntry(CurrentBank, CurrentChannel);
    DrawChannelRow(CurrentBank, CurrentChannel, 0);
    // Clears the last command's message before the next command can write its own, so a message
    // stays readable during the editing in between.
    ShowMessage(-1);
    if (key.ascii == 27) return;
    // Another program that had this memory open may have ended since: hold it now.
    HoldImageFile();
    if (key.ascii != 0 || !Dispatch(key.scan)) Beep();
  }
}

void ResetMainLoop() {
  CurrentBank = 0;
  CurrentChannel = 0;
}

}  // namespace zq
