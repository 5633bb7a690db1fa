// What each key does in the file selector.
#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/file_selector.h"
#include "files/selector_steps.h"

namespace zq {

namespace {

enum : uint8_t {
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kHome = 71,
  kUp = 72,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kIns = 82,
  kDel = 83,
};

void RewriteNameField(const SelectorState& s) {
  MoveCursor(24, 43);
  ScreenPrintf("%8.8s", s.name.text);
}

void MoveHighlightUp(SelectorState& s) {
  Catalogue& c = FileCatalogue;
  if (c.count == 0) {
    Beep();
    return;
  }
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

}  // namespace

void SelectorOrdinaryKey(SelectorState& s, uint8_t ascii) {
  switch (ascii) {
    case 8:
      if (s.name.position == 0) return;
      BackspaceName(s.name);
      s.listMode = false;
      RewriteNameField(s);
      return;
    case 13:
      s.result = 2;
      s.leave = true;
      return;
    case 27:
      s.leave = true;
      return;
    default:
      // A name never holds what could lead out of the data directory.
      if (!NameCharAllowed(ascii)) {
        Beep();
        return;
      }
      {
        int at = s.name.position;
        MoveCursor(24, int16_t(43 + at));
        StoreNameChar(s.name, ascii);
        ScreenPrintf("%c", s.name.text[at]);
      }
      s.listMode = false;
      return;
  }
}

void SelectorExtendedKey(SelectorState& s, uint8_t scan) {
  switch (scan) {
    case kF6:
      if (FileCatalogue.count == 0) {
        Beep();
      } else {
        AskAndDeleteHighlighted(s);
      }
      return;
    case kF7:
      s.leave = true;
      return;
    case kF8:
      if (FileCatalogue.count == 0) {
        Beep();
      } else {
        PrintHighlighted();
      }
      return;
    case kHome:
      s.name.position = 0;
      break;
    case kUp:
      MoveHighlightUp(s);
      return;
    case kLeft:
      if (s.name.position > 0) --s.name.position;
      break;
    case kRight:
      if (s.name.position < 7) ++s.name.position;
      break;
    case kEnd:
      EndOfName(s.name);
      break;
    case kDown:
      MoveHighlightDown(s);
      return;
    case kIns:
      InsertNameBlank(s.name);
      RewriteNameField(s);
      break;
    case kDel:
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
