// Saving the image to the current memory file when it has changed.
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
  memory::NoteIfChangedBehind(path);
  if (memory::ReplaceFile(path, ImageBytes(), IMAGE_SIZE)) {
    ImageChanged = 0;
    memory::NoteImageOnDisk(path, true);
  } else {
    ErrorTone();  // the image and ImageChanged stay, so a later save tries again
  }
}

int KeepRecoveryCopy(char* where) {
  char path[80], copy[80];
  MakeDatPath(path, Config.FileName);
  memory::WithExtension(copy, path, ".SAV");
  if (memory::KeepCopy(copy, ImageBytes(), IMAGE_SIZE, where)) return 1;
  // Should the name be one no DOS file can have, keep the image under the program's
  // own name on the temporary drive rather than lose it.
  char own[80];
  memory::WithExtension(copy, ProgramPath, ".SAV");
  memory::OnTempDrive(own, copy);
  return memory::KeepCopy(own, ImageBytes(), IMAGE_SIZE, where);
}

}  // namespace zq
