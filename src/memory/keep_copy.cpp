// Recovery copies of data that could not be written where it belongs.
#include <cstring>
#include <string>

#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq::memory {

void CopyPrintable(char* dest, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = 0;
  for (; text[n] != 0 && n + 1 < size; ++n) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    dest[n] = (c < 0x20 || c == 0x7F) ? '?' : char(c);
  }
  dest[n] = 0;
}

int KeepCopy(const char* path, const void* data, uint16_t size, char* where) {
  where[0] = 0;
  char temp[80];
  OnTempDrive(temp, path);
  for (const char* target : {path, static_cast<const char*>(temp)}) {
    if (ReplaceFile(target, data, size)) {
      CopyPrintable(where, 256, pc::DosHostPath(target).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace zq::memory
