// The entry editor's working state for one call of EditEntry, and the field operations
// its key handling is built from.
#pragma once
#include <cstdint>

#include "mainscreen/editor.h"

namespace zq {

struct EditorState {
  int bank = 0, channel = 0, record = 0;
  EditField mode = FIELD_FREQ;
  // Geometry and colours of the current field.
  int16_t row = 0, column = 0;
  int width = 8;
  int foreground = 15, background = 2;
  // The text each field shows when its editing begins, and that Esc brings back.
  char savedFreq[9] = {};
  char savedLabel[17] = {};
  char savedBankLabel[17] = {};
  char buffer[17] = {};  // the current field's text, exactly width characters
  int index = 0;
  bool running = true;
  EditResult result = {0, 0};
};

// Saved frequency and label texts of a channel record.
void LoadFieldTexts(EditorState& e, int record);
// Enters e.mode: geometry, colours, edit buffer from the saved text, written on screen.
void StartField(EditorState& e);
// Writes the whole edit buffer at the field's position.
void RewriteField(EditorState& e);
// The saved text of the current field.
char* SavedText(EditorState& e);
// Rewrites the bank label at its place from its saved text (drops uncommitted typing).
void RestoreBankLabel(EditorState& e);
// Leaves the field for another, dropping its uncommitted typing; the cursor goes home.
void SwitchField(EditorState& e, EditField to);

// Editing within the buffer.
void TypeCharacter(EditorState& e, uint8_t ch);
void DeleteAtCursor(EditorState& e);
void InsertAtCursor(EditorState& e);
void CursorToEnd(EditorState& e);

// Commits and the clear command.
void CommitFreq(EditorState& e);
void CommitLabel(EditorState& e);
void CommitBankLabel(EditorState& e);
void ClearChannel(EditorState& e);

// Both texts of "%3ld.%04ld" form, cut or padded to exactly n characters.
void FormatFreqText(char* dest, int n, int32_t freq, const char* suffix);

}  // namespace zq
