// Saving the image to the current memory file when it has changed.
#include <cstdio>

#include "console/tones.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq {

namespace {
// Only a missing, empty or 2886-byte file may be written; any other is not a memory
// file and is left alone. A file that cannot be opened for writing fails too.
bool MayOverwrite(const char* path) {
  int handle = pc::DosOpen(path, pc::DOS_READ_WRITE);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) return true;
  if (handle < 0) return false;
  int32_t length = pc::DosFileLength(handle);
  pc::DosClose(handle);
  return length == 0 || length == IMAGE_SIZE;
}
}  // namespace

void SaveImageIfChanged() {
  if (!ImageChanged) return;
  char path[80];
  MakeDatPath(path, Config.FileName);
  if (!MayOverwrite(path)) {
    ErrorTone();
    return;
  }
  // Said only once saved over, and with where its content went.
  bool behind = memory::FileChangedBehind(path);
  if (memory::ReplaceFile(path, ImageBytes(), IMAGE_SIZE)) {
    ImageChanged = 0;
    if (behind) memory::NoteChangedBehind(path);
    memory::NoteImageOnDisk(path, true);
  } else {
    ErrorTone();  // the image and ImageChanged stay, so a later save tries again
  }
}

KeptCopy KeptCopies[KEPT_COPIES_NOTED];
int KeptCopyCount = 0;

void ResetKeptCopies() { KeptCopyCount = 0; }

int KeepRecoveryCopy(char* where) {
  char path[80], copy[80];
  MakeDatPath(path, Config.FileName);
  memory::WithExtension(copy, path, ".SAV");
  int kept = memory::KeepCopy(copy, ImageBytes(), IMAGE_SIZE, where);
  if (!kept) {
    // Should the name be one no DOS file can have, keep the image under the program's
    // own name on the temporary drive rather than lose it.
    char own[80];
    memory::WithExtension(copy, ProgramPath, ".SAV");
    memory::OnTempDrive(own, copy);
    kept = memory::KeepCopy(own, ImageBytes(), IMAGE_SIZE, where);
  }
  if (kept && KeptCopyCount < KEPT_COPIES_NOTED) {
    KeptCopy& note = KeptCopies[KeptCopyCount];
    std::snprintf(note.DatPath, sizeof note.DatPath, "%s", path);
    std::snprintf(note.Where, sizeof note.Where, "%s", where);
  }
  if (kept) ++KeptCopyCount;
  return kept;
}

}  // namespace zq
