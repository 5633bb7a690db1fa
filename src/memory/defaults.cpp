// The image itself and its defaults: every channel empty and locked out.
#include <cstdio>
#include <cstring>

#include "memory/memory_image.h"
#include "memory/memory_internal.h"

namespace zq {

MemoryRecord MemoryImage[RECORD_COUNT];
uint16_t ImageChanged = 0;

void ResetImage() {
  memory::ForgetImageOnDisk();
  std::memset(MemoryImage, 0, sizeof MemoryImage);
  for (int i = 0; i < BANK_RECORD; ++i) {
    MemoryImage[i].Flags = FLAG_LOCKOUT;
    std::memset(MemoryImage[i].Label, ' ', sizeof MemoryImage[i].Label);
  }
  for (int bank = 0; bank < 10; ++bank) {
    char label[17];
    std::snprintf(label, sizeof label, "   BANK %d       ", (bank + 1) % 10);
    std::memcpy(MemoryImage[BANK_RECORD + bank].Label, label, 16);
  }
  Priority() = 0x11;      // channel 1 of bank 1
  SetMarks(Header(), 1);  // only bank 1 enabled
}

}  // namespace zq
