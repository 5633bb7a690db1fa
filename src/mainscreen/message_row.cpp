// Row 23 from column 12: the error messages of the transfers and the printer.
#include <cstdio>

#include "console/screen.h"
#include "console/tones.h"
#include "mainscreen/command_bar.h"
#include "memory/memory_image.h"

namespace zq {

void ShowMessage(int code) {
  SetColours(14, 0);
  MoveCursor(23, 12);
  if (code == -1) {
    ScreenPrintf("%69s", "");  // to the end of the row: a file's path may be that long
    return;
  }
  static const char* const texts[] = {"Radio link failed!", "Improper radio response!",
                                      "Printer not ready!", "Printer not responding!"};
  if (code >= 0 && code < 4) ScreenPrintf("%s", texts[code]);
  ErrorTone();
}

void ShowHolder() {
  SetColours(14, 0);
  MoveCursor(23, 12);
  char text[256];
  std::snprintf(text, sizeof text, "Also open in %s: the history keeps both saves", ImageHolder);
  ScreenPrintf("%.69s", text);
}

}  // namespace zq
