// EditEntry: in-place editing of the selected channel and its bank label, until a key
// that is a command for the main loop.
#include "mainscreen/editor.h"

#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "mainscreen/command_bar.h"
#include "mainscreen/editor_state.h"
#include "memory/memory_image.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "pc/scan_codes.h"

namespace zq {

namespace {

enum : uint8_t {
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_ENTER = 13,
  KEY_ESC = 27,
};

// Keeps the command bar in step with the Alt key while no key is waiting.
void WaitForKey() {
  for (;;) {
    ShowCommandBar(0);
    if (pc::DosKeyAvailable()) return;
    pc::Idle(pc::Wait::Key);
  }
}

// From the bank label Tab also lands on the frequency, since only FIELD_FREQ leads on to the
// label.
void Tab(EditorState& e) { SwitchField(e, e.mode == FIELD_FREQ ? FIELD_LABEL : FIELD_FREQ); }

// Ends the loop in EditEntry and sets what it returns: Esc passes (27, 0), a command key passes
// (0, scan), and RunMainLoop tells the two apart by ascii.
void Leave(EditorState& e, int16_t ascii, int16_t scan) {
  e.running = false;
  e.result = {ascii, scan};
}

// Works in steps. The first Esc undoes typing, the next leaves the bank label for the frequency,
// and one in an untouched channel field ends the editor, which RunMainLoop takes as the end of the
// program.
void Esc(EditorState& e) {
  // A moved cursor counts as a change even when the text is the same, so Esc then only sends the
  // cursor home.
  bool unchanged = e.index == 0 && std::memcmp(e.buffer, SavedText(e), size_t(e.width)) == 0;
  if (!unchanged) {
    std::memcpy(e.buffer, SavedText(e), size_t(e.width) + 1);
    RewriteField(e);
    e.index = 0;
  } else if (e.mode == FIELD_BANK_LABEL) {
    SwitchField(e, FIELD_FREQ);
  } else {
    Leave(e, KEY_ESC, 0);
  }
}

void Enter(EditorState& e) {
  switch (e.mode) {
    case FIELD_FREQ:
      CommitFreq(e);
      break;
    case FIELD_LABEL:
      CommitLabel(e);
      break;
    case FIELD_BANK_LABEL:
      CommitBankLabel(e);
      break;
  }
}

void AsciiKey(EditorState& e, uint8_t ascii) {
  switch (ascii) {
    case KEY_BACKSPACE:
      // Steps back first, so that the delete removes the character left of the old cursor
      // position; at index 0 there is none and the key does nothing.
      if (e.index > 0) {
        --e.index;
        DeleteAtCursor(e);
      }
      break;
    case KEY_TAB:
      Tab(e);
      break;
    case KEY_ENTER:
      Enter(e);
      break;
    case KEY_ESC:
      Esc(e);
      break;
    default:
      TypeCharacter(e, ascii);
      break;
  }
}

void ExtendedKey(EditorState& e, uint8_t scan) {
  switch (scan) {
    case pc::SCAN_DEL:
      DeleteAtCursor(e);
      break;
    case pc::SCAN_INS:
      InsertAtCursor(e);
      break;
    case pc::SCAN_HOME:
      e.index = 0;
      break;
    case pc::SCAN_END:
      CursorToEnd(e);
      break;
    case pc::SCAN_LEFT:
      if (e.index > 0) --e.index;
      break;
    case pc::SCAN_RIGHT:
      if (e.index < e.width - 1) ++e.index;
      break;
    case pc::SCAN_SHIFT_TAB:
      Tab(e);
      break;
    case pc::SCAN_ALT_B:
      SwitchField(e, FIELD_BANK_LABEL);
      break;
    case pc::SCAN_ALT_D:
      // Clearing acts on the channel, so it is refused while the bank label is being edited.
      if (e.mode == FIELD_BANK_LABEL) {
        Beep();
      } else {
        ClearChannel(e);
      }
      break;
    default:
      // Keys the editor has no use for, such as Up or F1, end it and go to the main loop's
      // Dispatch.
      Leave(e, 0, scan);
      break;
  }
}

}  // namespace

EditResult EditEntry(int bank, int channel) {
  EditorState e;
  e.bank = bank;
  e.channel = channel;
  // Ten records per bank: bank 3, channel 4 is record 34.
  e.record = bank * 10 + channel;
  e.mode = FIELD_FREQ;
  LoadFieldTexts(e, e.record);
  std::snprintf(e.savedBankLabel, sizeof e.savedBankLabel, "%16.16s",
                MemoryImage[BANK_RECORD + bank].Label);
  StartField(e);
  ShowCursor();
  e.index = 0;
  MoveCursor(e.row, e.column);

  while (e.running) {
    WaitForKey();
    // DOS delivers an extended key as a zero byte followed by its scan code, so a zero here calls
    // for a second read.
    uint8_t ascii = pc::DosReadKey();
    if (ascii != 0) {
      AsciiKey(e, ascii);
    } else {
      ExtendedKey(e, pc::DosReadKey());
    }
    // Rewriting a field leaves the screen cursor behind its text, so it is put back on e.index
    // after each key.
    if (e.running) MoveCursor(e.row, int16_t(e.column + e.index));
  }

  // The main loop redraws only the channel row after the editor, so uncommitted typing in the bank
  // label has to be wiped off the screen here.
  if (e.mode == FIELD_BANK_LABEL) RestoreBankLabel(e);
  HideCursor();
  return e.result;
}

}  // namespace zq
