#include "pc/content_keeper.h"

#include <sys/stat.h>

#include <cstdio>

#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
ContentKeeper* bound = nullptr;
}  // namespace

void BindContentKeeper(ContentKeeper* keeper) { bound = keeper; }
ContentKeeper* BoundContentKeeper() { return bound; }

bool InDataFolder(const std::string& hostPath) {
  const std::string& dataDir = Drives().dataDir;
  size_t slash = hostPath.rfind('/');
  std::string folder = slash == std::string::npos ? "."
                       : slash == 0               ? "/"
                                                  : hostPath.substr(0, slash);
  // The same folder however either path spells it: ".", a trailing '/', a link on the way.
  struct stat data, parent;
  return !dataDir.empty() && ::stat(dataDir.c_str(), &data) == 0 &&
         ::stat(folder.c_str(), &parent) == 0 && data.st_dev == parent.st_dev &&
         data.st_ino == parent.st_ino;
}

bool BeforeReplacing(const std::string& hostPath) {
  struct stat st;
  // A link the user made stands for the file it points at, as when the file is opened.
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
  return bound && InDataFolder(hostPath) && bound->Replacing(hostPath);
}

int BeforeLosing(const std::string& hostPath) {
  if (BeforeReplacing(hostPath) || !bound || !InDataFolder(hostPath)) return 0;
  return bound->MayLose(hostPath) ? 0 : -DOSERR_ACCESS_DENIED;
}

int DosKeepContent(const char* path) {
  std::string hostPath;
  if (int r = ResolveDosPath(path, false, hostPath); r < 0) return r;
  return BeforeReplacing(hostPath) ? 0 : -DOSERR_ACCESS_DENIED;
}

int DosKeptWhere(const char* path, char* where) {
  where[0] = 0;
  std::string hostPath, copy;
  if (ResolveDosPath(path, false, hostPath) < 0 || !bound || !bound->LastKept(hostPath, copy)) {
    return 0;
  }
  std::snprintf(where, 256, "%s", copy.c_str());
  return 1;
}

void DosKeptAside(const char* path, const char* copy) {
  std::string hostPath;
  if (ResolveDosPath(path, false, hostPath) < 0 || !bound) return;
  bound->KeptAside(hostPath, copy);
}

}  // namespace pc
