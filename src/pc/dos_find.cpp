// DOS find first / find next over the root of a drive.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <unordered_map>

#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
// The directory is read once, at find first: each DOS name that matches, with the host
// file it stands for. Host names that differ only in case are one DOS name, and stand
// for the file that opening that name gives.
void ListMatches(DIR* dir, DosFindData& data) {
  std::unordered_map<std::string, size_t> seen;  // upper DOS name -> index in matches
  while (dirent* e = readdir(dir)) {
    std::string host = e->d_name, upper;
    if (!DosNameOfHostName(host, upper) || !MatchDosPattern(data.pattern, upper)) continue;
    auto [it, fresh] = seen.emplace(upper, data.matches.size());
    if (fresh) {
      data.matches.push_back({upper, host});
    } else if (PreferredSpelling(host, upper)) {
      data.matches[it->second].host = host;
    }
  }
}

// Gives the next listed entry that is a file (or a directory, when asked for).
int Advance(DosFindData& data) {
  while (data.next < data.matches.size()) {
    const DosFindData::Match& m = data.matches[data.next++];
    struct stat st;
    // A link stands for what it points at, as opening it gives that file.
    if (::stat((data.directory + "/" + m.host).c_str(), &st) != 0) continue;
    uint8_t attr;
    if (S_ISREG(st.st_mode)) {
      attr = DOSATTR_ARCHIVE;
      if ((st.st_mode & 0222) == 0) attr |= DOSATTR_READ_ONLY;
    } else if (S_ISDIR(st.st_mode)) {
      attr = DOSATTR_DIRECTORY;
    } else {
      continue;  // devices and sockets are not DOS files
    }
    // Ordinary and read-only files always match; directories only when asked for.
    if ((attr & DOSATTR_DIRECTORY) && !(data.wantAttr & DOSATTR_DIRECTORY)) continue;
    data.attr = attr;
    // Sizes beyond 32 bits cannot be told; saturate rather than wrap to a small size.
    data.size = uint64_t(st.st_size) > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(st.st_size);
    std::snprintf(data.name, sizeof data.name, "%s", m.dos.c_str());
    return 0;
  }
  data.matches.clear();
  return -DOSERR_NO_MORE_FILES;
}
}  // namespace

int DosFindFirst(const char* pattern, uint8_t attr, DosFindData& data) {
  std::string directory, name;
  if (int r = SplitDosPath(pattern, directory, name); r < 0) return r;
  data = DosFindData{};
  CountFolderListing();
  DIR* dir = opendir(directory.c_str());
  if (!dir) return -DOSERR_PATH_NOT_FOUND;
  data.directory = directory;
  data.pattern = name;
  data.wantAttr = attr;
  ListMatches(dir, data);
  closedir(dir);
  return Advance(data);
}

int DosFindNext(DosFindData& data) { return Advance(data); }

}  // namespace pc
