// Holding the file the program works on, through the host's file sharing.
#include <cstdio>

#include "pc/dos.h"
#include "pc/file_sharing.h"

namespace pc {

namespace {
FileSharing* bound = nullptr;
}  // namespace

void BindFileSharing(FileSharing* sharing) { bound = sharing; }

int DosHoldFile(const char* path, char* holder) {
  if (holder) holder[0] = 0;
  if (!bound) return 0;
  std::string hostPath = path && *path ? DosHostPath(path) : "";
  if (hostPath.empty()) {
    bound->Release();
    return 0;
  }
  std::string who = bound->Hold(hostPath);
  if (who.empty()) return 0;
  if (holder) std::snprintf(holder, DOS_HOLDER_SIZE, "%s", who.c_str());
  return -DOSERR_SHARING_VIOLATION;
}

}  // namespace pc
