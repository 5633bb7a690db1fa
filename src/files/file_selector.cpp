// The F7 panel: opens over the main screen, runs its key loop, and leaves.
#include "files/file_selector.h"

#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/panel_key.h"
#include "files/selector_steps.h"
#include "mainscreen/command_bar.h"
#include "memory/memory_image.h"

namespace zq {

namespace {

void DrawSelectorBar() {
  MoveCursor(24, 1);
  SetColours(15, 0);
  ScreenPrintf("%80s", "");
  SetColours(14, 5);
  MoveCursor(24, 20);
  ScreenPrintf("F6");
  MoveCursor(24, 40);
  ScreenPrintf("F7");
  MoveCursor(24, 63);
  ScreenPrintf("F8");
  ShowCommandLabel(64, 0);
  ShowCommandLabel(66, 0);
  DrawFileName();
}

void OpenCatalogueWindow() {
  const Catalogue& c = FileCatalogue;
  if (c.count == 0) return;
  SetColours(15, 7);
  OpenWindow(12, 41, 23, 50);
  DrawCatalogueRows(c.highlight - c.highlightRow);
  DrawCatalogueRow(c.highlightRow, c.highlight, 1);
}

}  // namespace

int FileSelector() {
  // The file on disk must hold the image before anything is listed, printed or deleted.
  SaveImageIfChanged();
  DrawSelectorBar();

  SelectorState s{};
  TypedNameFromConfig(s.name);
  s.listMode = false;
  s.result = 0;
  s.leave = false;
  s.noteShown = false;

  ScanCatalogue();
  OpenCatalogueWindow();
  SetColours(15, 4);
  MoveCursor(24, 43);
  ShowCursor();

  for (;;) {
    PanelKey key = WaitPanelKey();
    if (s.noteShown) {
      SetColours(14, 0);
      MoveCursor(23, 12);
      ScreenPrintf("%22s", "");
      s.noteShown = false;
    }
    if (key.ascii != 0) {
      SelectorOrdinaryKey(s, key.ascii);
    } else {
      SelectorExtendedKey(s, key.scan);
    }
    // Also after a key that leaves, as after every other.
    if (s.listMode) {
      HideCursor();
      DrawCatalogueRow(FileCatalogue.highlightRow, FileCatalogue.highlight, 1);
    } else {
      ShowCursor();
    }
    SetColours(15, 4);
    MoveCursor(24, int16_t(43 + s.name.position));
    if (s.leave) break;
  }
  return LeaveSelector(s);
}

}  // namespace zq
