// Replacing a file's whole content through a temporary file and a rename.
#include <cstdio>
#include <cstring>

#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq::memory {

void WithExtension(char* dest, const char* path, const char* ext) {
  const char* slash = std::strrchr(path, '\\');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  int keep = int(dot ? dot - path : std::strlen(path));
  std::snprintf(dest, 80, "%.*s%s", keep, path, ext);
}

void OnTempDrive(char* dest, const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* colon = std::strrchr(path, ':');
  const char* name = slash ? slash + 1 : colon ? colon + 1 : path;
  std::snprintf(dest, 80, "T:\\%s", name);
}

namespace {
// Where no file can be made beside it (a folder the user may not write), a file the
// user may write is written in place, as editors do; its old content is kept first, in
// the history or else in a copy of its own (NAME.OLD, on T: when not beside it).
int WriteInPlace(const char* dosPath, const void* data, uint16_t size) {
  static uint8_t old[4096];  // a memory file's length and more
  int handle = pc::DosOpen(dosPath, pc::DOS_READ_WRITE);
  if (handle < 0) return 0;
  // Only a file of the new length, or an empty one, is left with nothing of the old.
  int32_t length = pc::DosFileLength(handle);
  bool ok = (length == 0 || length == size) && size <= sizeof old;
  if (ok && length > 0 && pc::DosKeepContent(dosPath) != 0) {
    char copy[80], where[256];
    WithExtension(copy, dosPath, ".OLD");
    ok = pc::DosRead(handle, old, size) == size && KeepCopy(copy, old, size, where);
    if (ok) pc::DosKeptAside(dosPath, where);
  }
  ok = ok && pc::DosSeek(handle, 0, 0) == 0 && pc::DosWrite(handle, data, size) == size &&
       pc::DosCommit(handle) == 0;
  return pc::DosClose(handle) == 0 && ok ? 1 : 0;
}
}  // namespace

int ReplaceFile(const char* dosPath, const void* data, uint16_t size) {
  char scratch[80], temp[80];
  // Where the host keeps scratch files of its own; else NAME.$$$ (or a numbered one)
  // beside the file, made new so no file of that name is touched.
  int handle = pc::DosCreateScratch(dosPath, temp);
  if (handle == -pc::DOSERR_INVALID_FUNCTION) {
    WithExtension(scratch, dosPath, ".$$$");
    handle = CreateNumbered(temp, scratch);
  }
  if (handle == -pc::DOSERR_ACCESS_DENIED) return WriteInPlace(dosPath, data, size);
  if (handle < 0) return 0;
  bool ok = pc::DosWrite(handle, data, size) == size;
  ok = pc::DosCommit(handle) == 0 && ok;
  ok = pc::DosClose(handle) == 0 && ok;
  ok = ok && pc::DosRename(temp, dosPath) == 0;
  if (!ok) pc::DosDelete(temp);
  return ok ? 1 : 0;
}

}  // namespace zq::memory
