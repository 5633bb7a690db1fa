// The ten visible rows of the file selector's window.
#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/file_selector.h"

namespace zq {

namespace {
struct RowStyle {
  int foreground, background;
};
// Normal, highlighted, marked (blinking while asked about or printed).
constexpr RowStyle kRowStyles[3] = {{0, 7}, {15, 7}, {15, 15}};
}  // namespace

void DrawCatalogueRow(int row, int index, int style) {
  if (style >= 0 && style <= 2)
    SetColours(kRowStyles[style].foreground, kRowStyles[style].background);
  MoveInWindow(int16_t(row + 2), 2);
  if (index >= 0 && index < FileCatalogue.count) {
    ScreenPrintf("%-8.8s", FileCatalogue.names[index]);
  } else {
    ScreenPrintf("        ");
  }
}

void DrawCatalogueRows(int first) {
  for (int r = 0; r < 10; ++r) DrawCatalogueRow(r, first + r, 0);
}

}  // namespace zq
