#include "pc/content_keeper.h"

#include <sys/stat.h>

#include "pc/dos_internal.h"

namespace pc {

namespace {
ContentKeeper* bound = nullptr;
}  // namespace

void BindContentKeeper(ContentKeeper* keeper) { bound = keeper; }
ContentKeeper* BoundContentKeeper() { return bound; }

void BeforeReplacing(const std::string& hostPath) {
  if (!bound) return;
  const std::string& dataDir = Drives().dataDir;
  if (dataDir.empty() || hostPath.compare(0, dataDir.size() + 1, dataDir + "/") != 0) return;
  struct stat st;
  // A link the user made stands for the file it points at, as when the file is opened.
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  bound->Replacing(hostPath);
}

}  // namespace pc
