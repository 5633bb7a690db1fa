// Loading the current memory file, or the defaults when there is none that fits.
#include <cstring>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"

namespace zq {

void LoadImage() {
  ResetImage();
  char path[80];
  MakeDatPath(path, Config.FileName);
  int handle = pc::DosOpen(path, pc::DOS_READ);
  if (handle < 0) return;
  if (pc::DosFileLength(handle) == IMAGE_SIZE) {
    // Read aside: a file that shrank under us must not leave a half-loaded image.
    static uint8_t bytes[IMAGE_SIZE];
    if (pc::DosRead(handle, bytes, IMAGE_SIZE) == IMAGE_SIZE) {
      std::memcpy(ImageBytes(), bytes, IMAGE_SIZE);
    }
  }
  pc::DosClose(handle);
}

}  // namespace zq
