// DOS find first / find next over the root of a drive.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
// Gives the next entry matching the search, in the directory's own order.
int Advance(DosFindData& data) {
  DIR* dir = opendir(data.directory.c_str());
  if (!dir) return -DOSERR_PATH_NOT_FOUND;
  size_t index = 0;
  int result = -DOSERR_NO_MORE_FILES;
  while (dirent* e = readdir(dir)) {
    if (index++ < data.next) continue;
    data.next = index;
    std::string n = e->d_name;
    if (!IsValidDosName(n) || !MatchDosPattern(data.pattern, n)) continue;
    std::string full = data.directory + "/" + n;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0) continue;
    uint8_t attr;
    if (S_ISREG(st.st_mode)) {
      attr = DOSATTR_ARCHIVE;
      if ((st.st_mode & 0222) == 0) attr |= DOSATTR_READ_ONLY;
    } else if (S_ISDIR(st.st_mode)) {
      attr = DOSATTR_DIRECTORY;
    } else {
      continue;  // devices, links and sockets are not DOS files
    }
    // Ordinary and read-only files always match; directories only when asked for.
    if ((attr & DOSATTR_DIRECTORY) && !(data.wantAttr & DOSATTR_DIRECTORY)) continue;
    data.attr = attr;
    // Sizes beyond 32 bits cannot be told; saturate rather than wrap to a small size.
    data.size = uint64_t(st.st_size) > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(st.st_size);
    std::string upper = n;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(data.name, sizeof data.name, "%s", upper.c_str());
    result = 0;
    break;
  }
  closedir(dir);
  return result;
}
}  // namespace

int DosFindFirst(const char* pattern, uint8_t attr, DosFindData& data) {
  std::string directory, name;
  if (int r = SplitDosPath(pattern, directory, name); r < 0) return r;
  data = DosFindData{};
  data.directory = directory;
  data.pattern = name;
  data.wantAttr = attr;
  return Advance(data);
}

int DosFindNext(DosFindData& data) {
  if (data.directory.empty()) return -DOSERR_NO_MORE_FILES;
  return Advance(data);
}

}  // namespace pc
