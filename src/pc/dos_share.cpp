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
  Holding held = bound->Hold(hostPath);
  if (held.state == Holding::State::Held) return 0;
  if (holder) std::snprintf(holder, DOS_HOLDER_SIZE, "%s", held.text.c_str());
  return held.state == Holding::State::Busy ? -DOSERR_SHARING_VIOLATION : -DOSERR_ACCESS_DENIED;
}

}  // namespace pc
