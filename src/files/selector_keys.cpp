// What each key does in the file selector.
#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/file_selector.h"
#include "files/selector_steps.h"
#include "memory/memory_image.h"
#include "pc/scan_codes.h"

namespace zq {

namespace {

// Redraws all eight places, for edits that shift characters; FileSelector puts the cursor back
// afterwards.
void RewriteNameField(const SelectorState& s) {
  MoveCursor(24, 43);
  ScreenPrintf("%8.8s", s.name.text);
}

// Draws the old row plain before the indexes change; FileSelector then draws the new one
// highlighted, because listMode is set. highlight - highlightRow stays the index of the first
// visible name.
void MoveHighlightUp(SelectorState& s) {
  Catalogue& c = FileCatalogue;
  if (c.count == 0) {
    Beep();
    return;
  }
  // Set before the end check, so even a refused move switches from the typed name to the list.
  s.listMode = true;
  if (c.highlight == 0) {
    Beep();
    return;
  }
  DrawCatalogueRow(c.highlightRow, c.highlight, 0);
  --c.highlight;
  if (c.highlightRow > 0) {
    --c.highlightRow;
  } else {
    ScrollWindow(7);
  }
}

// From name 9 on row 9 the highlight goes to 10 and the row stays, so the window scrolls and name
// 1 becomes the first visible.
void MoveHighlightDown(SelectorState& s) {
  Catalogue& c = FileCatalogue;
  if (c.count == 0) {
    Beep();
    return;
  }
  s.listMode = true;
  if (c.highlight == c.count - 1) {
    Beep();
    return;
  }
  DrawCatalogueRow(c.highlightRow, c.highlight, 0);
  ++c.highlight;
  if (c.highlightRow < 9) {
    ++c.highlightRow;
  } else {
    ScrollWindow(6);
  }
}

// A name no memory file can have would become current and fail every save: Enter is
// refused and the user told, and the panel stays as it was.
bool ChosenNameCanBeSaved(SelectorState& s) {
  char name[8];
  ChosenName(s, name);
  // FileSelector blanks 22 characters at the next key, exactly the longer of these texts; a longer
  // one would leave a remnant.
  const char* refusal = !IsSavableName(name)   ? "Not a usable file name"
                        : !CanHoldMemory(name) ? "Not a memory file"
                                               : nullptr;
  if (!refusal) return true;
  Beep();
  SetColours(14, 0);
  MoveCursor(23, 12);
  ScreenPrintf("%s", refusal);
  s.noteShown = true;
  return false;
}

}  // namespace

// Editing the name ends list mode, so that Enter takes the typed name and not the highlighted one.
void SelectorOrdinaryKey(SelectorState& s, uint8_t ascii) {
  switch (ascii) {
    case 8:
      if (s.name.position == 0) return;
      BackspaceName(s.name);
      s.listMode = false;
      RewriteNameField(s);
      return;
    case 13:
      if (!ChosenNameCanBeSaved(s)) return;
      s.result = 2;
      s.leave = true;
      return;
    case 27:
      // The result is kept as it is: still 1 if F6 deleted the current file earlier.
      s.leave = true;
      return;
    default:
      // A name never holds what could lead out of the data directory.
      if (!NameCharAllowed(ascii)) {
        Beep();
        return;
      }
      {
        // The place is kept because StoreNameChar moves the position; the character is printed
        // from the buffer, where it may have become a capital.
        int at = s.name.position;
        MoveCursor(24, int16_t(43 + at));
        StoreNameChar(s.name, ascii);
        ScreenPrintf("%c", s.name.text[at]);
      }
      s.listMode = false;
      return;
  }
}

// Cases that break go back to the typed name; those that return leave listMode as it stands or set
// it themselves.
void SelectorExtendedKey(SelectorState& s, uint8_t scan) {
  switch (scan) {
    case pc::SCAN_F6:
      // Both F6 and F8 index the catalogue by the highlight, which names no file when the list is
      // empty.
      if (FileCatalogue.count == 0) {
        Beep();
      } else {
        AskAndDeleteHighlighted(s);
      }
      return;
    case pc::SCAN_F7:
      s.leave = true;
      return;
    case pc::SCAN_F8:
      if (FileCatalogue.count == 0) {
        Beep();
      } else {
        PrintHighlighted();
      }
      return;
    case pc::SCAN_HOME:
      s.name.position = 0;
      break;
    case pc::SCAN_UP:
      MoveHighlightUp(s);
      return;
    case pc::SCAN_LEFT:
      if (s.name.position > 0) --s.name.position;
      break;
    case pc::SCAN_RIGHT:
      if (s.name.position < 7) ++s.name.position;
      break;
    case pc::SCAN_END:
      EndOfName(s.name);
      break;
    case pc::SCAN_DOWN:
      MoveHighlightDown(s);
      return;
    case pc::SCAN_INS:
      InsertNameBlank(s.name);
      RewriteNameField(s);
      break;
    case pc::SCAN_DEL:
      DeleteNameChar(s.name);
      RewriteNameField(s);
      break;
    default:
      Beep();
      return;
  }
  s.listMode = false;
}

}  // namespace zq
