// Recovery copies of data that could not be written where it belongs.
#include <cstring>
#include <string>

#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq::memory {

namespace {
// Bytes of the well-formed UTF-8 character at text, or 0 when there is none there or
// it is a C1 control (U+0080..U+009F), which some terminals act on like ESC [.
size_t Utf8Length(const unsigned char* text) {
  unsigned char c = text[0];
  size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                 : c >= 0xE0 && c <= 0xEF ? 2
                 : c >= 0xF0 && c <= 0xF4 ? 3
                                          : 0;
  if (extra == 0) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    if ((text[k] & 0xC0) != 0x80) return 0;  // also stops at the terminator
  }
  if (c == 0xC2 && text[1] < 0xA0) return 0;
  return extra + 1;
}

// A copy is a file of its own, never written over anything: a short one is removed.
bool WriteNewFile(char* made, const char* path, const void* data, uint16_t size) {
  int handle = CreateNumbered(made, path);
  if (handle < 0) return false;
  bool ok = pc::DosWrite(handle, data, size) == size;
  ok = pc::DosCommit(handle) == 0 && ok;
  ok = pc::DosClose(handle) == 0 && ok;
  if (!ok) pc::DosDelete(made);
  return ok;
}
}  // namespace

void CopyPrintable(char* dest, size_t size, const char* text) {
  if (size == 0) return;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  size_t n = 0;
  while (*in != 0 && n + 1 < size) {
    size_t length = *in >= 0x20 && *in < 0x7F ? 1 : Utf8Length(in);
    if (length == 0 || n + length >= size) {
      dest[n++] = '?';  // a control character, or a broken or cut-off sequence
      ++in;
      continue;
    }
    for (size_t k = 0; k < length; ++k) dest[n++] = char(*in++);
  }
  dest[n] = 0;
}

int KeepCopy(const char* path, const void* data, uint16_t size, char* where) {
  where[0] = 0;
  char temp[80];
  OnTempDrive(temp, path);
  for (const char* target : {path, static_cast<const char*>(temp)}) {
    char copy[80];
    if (WriteNewFile(copy, target, data, size)) {
      CopyPrintable(where, 256, pc::DosHostPath(copy).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace zq::memory
