// Leaving the file selector: takes the chosen name, reloads the memory, gives the
// screen back.
#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/selector_steps.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "memory/memory_image.h"

namespace zq {

namespace {

enum class Unsaved { None, Kept, NotKept };

// The save on opening may have failed; the reload must not throw that image away.
Unsaved KeepUnsavedImage(char (&note)[45]) {
  if (!ImageChanged) return Unsaved::None;
  char where[256] = {};
  if (!KeepRecoveryCopy(where)) {
    std::snprintf(note, sizeof note, "Memory not saved; file not changed");
    return Unsaved::NotKept;
  }
  where[sizeof where - 1] = 0;
  const char* slash = std::strrchr(where, '/');
  const char* base = slash ? slash + 1 : where;
  const char* backslash = std::strrchr(base, '\\');
  if (backslash) base = backslash + 1;
  std::snprintf(note, sizeof note, "Unsaved memory kept in %.12s", base);
  return Unsaved::Kept;
}

}  // namespace

int LeaveSelector(SelectorState& s) {
  Catalogue& c = FileCatalogue;
  char note[45] = {};
  Unsaved unsaved = s.result != 0 ? KeepUnsavedImage(note) : Unsaved::None;

  if (unsaved == Unsaved::NotKept) {
    // Neither saved nor copied: keep the image and the current file as they are.
    s.result = 0;
  }
  if (s.result == 2) {
    // After deletions emptied the list there is no highlighted name: take the typed one.
    if (s.listMode && c.count > 0) {
      std::memcpy(Config.FileName, c.names[c.highlight], 8);
    } else {
      TypedNameToFileName(s.name, Config.FileName);
    }
    ConfigChanged = 1;
  }
  if (s.result != 0) LoadImage();
  CloseWindow();
  HideCursor();
  ShowCommandBar(1);
  if (unsaved != Unsaved::None) {
    SetColours(14, 0);
    MoveCursor(23, 12);
    ScreenPrintf("%s", note);
  }
  return s.result;
}

}  // namespace zq
