// A file of a name nobody has taken: the name asked for, else a numbered one beside it.
#include <cstdio>
#include <cstring>

#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq::memory {

int CreateNumbered(char* dest, const char* path) {
  std::snprintf(dest, 80, "%s", path);
  int handle = pc::DosCreateNew(dest, 0);
  const char* dot = std::strrchr(path, '.');
  if (!dot || dot[1] == 0 || std::strchr(dot, '\\')) return handle;
  int keep = int(dot - path) + 2;  // the name, the dot, the extension's first character
  for (int n = 1; n <= 99 && handle == -pc::DOSERR_FILE_EXISTS; ++n) {
    std::snprintf(dest, 80, "%.*s%02d", keep, path, n);
    handle = pc::DosCreateNew(dest, 0);
  }
  return handle;
}

}  // namespace zq::memory
