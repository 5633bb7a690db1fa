// Loading the current memory file, or the defaults when there is none that fits.
#include <cstring>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq {

void LoadImage() {
  ResetImage();
  char path[80];
  MakeDatPath(path, Config.FileName);
  int handle = pc::DosOpen(path, pc::DOS_READ);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) memory::NoteImageOnDisk(path, false);
  if (handle < 0) return;
  if (pc::DosFileLength(handle) == IMAGE_SIZE) {
    // Read aside: a file that shrank under us must not leave a half-loaded image.
    static uint8_t bytes[IMAGE_SIZE];
    if (pc::DosRead(handle, bytes, IMAGE_SIZE) == IMAGE_SIZE) {
      std::memcpy(ImageBytes(), bytes, IMAGE_SIZE);
      memory::NoteImageOnDisk(path, true);
    }
  }
  pc::DosClose(handle);
}

}  // namespace zq
