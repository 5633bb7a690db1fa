// Drive A: with one attached file, for a memory file named by its host path.
#include <cctype>
#include <string>

#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

// Matching in IsAttachedFile is exact, so the name is upper-cased once here.
void DosAttachFile(const std::string& hostPath, const std::string& dosName) {
  DriveState& d = Drives();
  d.attachedPath = hostPath;
  d.attachedName.clear();
  for (char c : dosName) d.attachedName += char(std::toupper(static_cast<unsigned char>(c)));
  size_t slash = hostPath.rfind('/');
  // "/x/a.txt" gives "/x", "/a.txt" gives "/" and a bare "a.txt" gives ".". An empty path leaves
  // the directory empty, and SplitDosPath then answers path not found for drive A:.
  d.attachedDir = hostPath.empty()             ? ""
                  : slash == std::string::npos ? "."
                  : slash == 0                 ? "/"
                                               : hostPath.substr(0, slash);
}

bool IsAttachedFile(const char* path, const std::string& name) {
  const DriveState& d = Drives();
  if (d.attachedPath.empty() || name != d.attachedName) return false;
  return path && (path[0] == 'A' || path[0] == 'a') && path[1] == ':';
}

}  // namespace pc
