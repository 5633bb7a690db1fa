// F6 (delete the highlighted file after a Y/N question) and F8 (print it).
#include "console/screen.h"
#include "files/catalogue.h"
#include "files/file_selector.h"
#include "files/listing.h"
#include "files/panel_key.h"
#include "files/selector_steps.h"
#include "mainscreen/command_bar.h"
#include "memory/memory_image.h"
#include "pc/dos.h"

namespace zq {

void AskAndDeleteHighlighted(SelectorState& s) {
  Catalogue& c = FileCatalogue;
  DrawCatalogueRow(c.highlightRow, c.highlight, 2);
  ShowCommandLabel(64, 8);
  MoveCursor(24, 30);
  SetColours(14, 1);
  ScreenPrintf("Y/N ");
  HideCursor();

  PanelKey key = WaitPanelKey();
  if (key.ascii == 'Y' || key.ascii == 'y') {
    char path[80];
    MakeDatPath(path, c.names[c.highlight]);
    // A file that will not go stays listed after the rescan; nothing is reported.
    pc::DosDelete(path);
    if (c.highlight == c.current) s.result = 1;
    ScanCatalogue();
    DrawCatalogueRows(c.highlight - c.highlightRow);
  }

  DrawCatalogueRow(c.highlightRow, c.highlight, 1);
  ShowCommandLabel(64, 0);
  MoveCursor(24, 30);
  SetColours(15, 0);
  ScreenPrintf("    ");
}

void PrintHighlighted() {
  Catalogue& c = FileCatalogue;
  // Clears a printer message an earlier listing left.
  SetColours(14, 0);
  MoveCursor(23, 12);
  ScreenPrintf("%23s", "");
  DrawCatalogueRow(c.highlightRow, c.highlight, 2);
  ShowCommandLabel(66, 8);

  char path[80];
  MakeDatPath(path, c.names[c.highlight]);
  PrintListing(path, c.names[c.highlight]);

  ShowCommandLabel(66, 0);
  DrawCatalogueRow(c.highlightRow, c.highlight, 1);
}

}  // namespace zq
