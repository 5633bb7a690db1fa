// Leaving the file selector: takes the chosen name, reloads the memory, gives the
// screen back.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/selector_steps.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/cp437.h"

namespace zq {

namespace {

enum class Unsaved { None, Kept, NotKept };

// The message row from column 12 to the end of the screen.
constexpr int kNoteWidth = 69;

// The copy's full path, in the screen's code page; cut at the front only when even the
// short form cannot hold it.
void KeptNote(char (&note)[kNoteWidth + 1], const char* where) {
  std::string path = pc::Utf8ToCp437(where);
  const char* lead = "Unsaved memory kept in ";
  if (std::strlen(lead) + path.size() > kNoteWidth) lead = "Kept in ";
  size_t room = kNoteWidth - std::strlen(lead);
  if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
  std::snprintf(note, sizeof note, "%s%s", lead, path.c_str());
}

// The save on opening may have failed; the reload must not throw that image away.
Unsaved KeepUnsavedImage(char (&note)[kNoteWidth + 1]) {
  if (!ImageChanged) return Unsaved::None;
  char where[256] = {};
  if (!KeepRecoveryCopy(where)) {
    std::snprintf(note, sizeof note, "Memory not saved; file not changed");
    return Unsaved::NotKept;
  }
  where[sizeof where - 1] = 0;
  KeptNote(note, where);
  return Unsaved::Kept;
}

}  // namespace

void ChosenName(const SelectorState& s, char (&fileName)[8]) {
  const Catalogue& c = FileCatalogue;
  // After deletions emptied the list there is no highlighted name: take the typed one.
  if (s.listMode && c.count > 0) {
    std::memcpy(fileName, c.names[c.highlight], 8);
  } else {
    TypedNameToFileName(s.name, fileName);
  }
}

int LeaveSelector(SelectorState& s) {
  char note[kNoteWidth + 1] = {};
  Unsaved unsaved = s.result != 0 ? KeepUnsavedImage(note) : Unsaved::None;

  if (unsaved == Unsaved::NotKept) {
    // Neither saved nor copied: keep the image and the current file as they are.
    s.result = 0;
  }
  if (s.result == 2) {
    ChosenName(s, Config.FileName);
    ConfigChanged = 1;
  }
  int held = 1;
  if (s.result != 0) {
    LoadImage();
    ImageChanged = 0;  // what was unsaved is in its copy; the new file is as on disk
    held = HoldImageFile();
  }
  CloseWindow();
  HideCursor();
  ShowCommandBar(1);
  if (unsaved != Unsaved::None) {
    SetColours(14, 0);
    MoveCursor(23, 12);
    ScreenPrintf("%s", note);
  }
  if (!held) NoteImageShared();
  return s.result;
}

}  // namespace zq
