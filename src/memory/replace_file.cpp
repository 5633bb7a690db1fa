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

int ReplaceFile(const char* dosPath, const void* data, uint16_t size) {
  char scratch[80], temp[80];
  WithExtension(scratch, dosPath, ".$$$");
  int handle = CreateNumbered(temp, scratch);
  if (handle < 0) return 0;
  bool ok = pc::DosWrite(handle, data, size) == size;
  ok = pc::DosCommit(handle) == 0 && ok;
  ok = pc::DosClose(handle) == 0 && ok;
  ok = ok && pc::DosRename(temp, dosPath) == 0;
  if (!ok) pc::DosDelete(temp);
  return ok ? 1 : 0;
}

}  // namespace zq::memory
