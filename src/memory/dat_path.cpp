// The DOS path of a memory file: the program's directory, the name, ".DAT".
#include <cstdio>
#include <cstring>
#include <string>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"

namespace zq {

void MakeDatPath(char* dest, const char* name) {
  const char* slash = std::strrchr(ProgramPath, '\\');
  int directory = slash ? int(slash - ProgramPath + 1) : 0;
  int length = 0;
  while (length < 8 && name[length] != 0) ++length;
  // Bounded: a long program directory cuts the result short instead of overrunning.
  std::snprintf(dest, 80, "%.*s%.*s.DAT", directory, ProgramPath, length, name);
}

bool IsSavableName(const char* name) {
  int length = 0;
  while (length < 8 && name[length] != 0) ++length;
  return pc::IsValidDosName(std::string(name, size_t(length)) + ".DAT");
}

bool CanHoldMemory(const char* name) {
  char path[80];
  MakeDatPath(path, name);
  int handle = pc::DosOpen(path, pc::DOS_READ);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) return true;
  if (handle < 0) return false;
  int32_t length = pc::DosFileLength(handle);
  pc::DosClose(handle);
  return length == 0 || length == IMAGE_SIZE;
}

}  // namespace zq
