// The labels of the commands on row 24 (blinking while a command runs) and the
// current file name there.
#include "console/screen.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"

namespace zq {

void ShowCommandLabel(int key, int variant) {
  SetColours(15, variant | 1);
  static const struct {
    int key;
    int16_t column;
    const char* text;
  } labels[] = {{61, 13, " Recv "},
                {63, 24, " Updt "},
                {64, 22, " Delete "},
                {66, 65, " Print "},
                {67, 65, " Send "}};
  for (const auto& l : labels) {
    if (l.key == key) {
      MoveCursor(24, l.column);
      ScreenPrintf("%s", l.text);
      return;
    }
  }
}

void DrawFileName() {
  SetColours(15, 4);
  MoveCursor(24, 42);
  ScreenPrintf(" %-8.8s ", Config.FileName);
}

}  // namespace zq
