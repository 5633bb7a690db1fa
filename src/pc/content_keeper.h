// Told before a file of the folder of drive C: (on any drive) loses the content it has: a rename
// over it, a create that truncates it, a delete. The host keeps what it needs of the old content
// there (the history of the memory files); content it must keep and could not keeps the DOS
// service from going on.
#pragma once
#include <string>

namespace pc {

class ContentKeeper {
 public:
  virtual ~ContentKeeper() = default;
  // hostPath names an existing regular file of drive C: (or a link to one), about to be
  // replaced or removed. Returns whether its content is kept now.
  virtual bool Replacing(const std::string& hostPath) = 0;
  // Asked when Replacing kept nothing: whether the content may go all the same (it is
  // nothing the host keeps). False refuses the rename, create or delete.
  virtual bool MayLose(const std::string& hostPath) {
    (void)hostPath;
    return true;
  }
  // A new scratch file (open descriptor, its path in scratch) from which target will be
  // replaced by a rename, on target's file system; -errno when the host keeps none for
  // target, and the DOS layer's caller makes one beside it.
  virtual int CreateScratch(const std::string& target, std::string& scratch) {
    (void)target;
    (void)scratch;
    return -38;  // ENOSYS
  }
  // Where the content last replaced at hostPath was kept: true with copy "" for the
  // history or the copy's path, false when nothing of it was.
  virtual bool LastKept(const std::string& hostPath, std::string& copy) const {
    (void)hostPath;
    copy.clear();
    return false;
  }
  // The content of hostPath that Replacing could not keep is in the host file copy
  // instead.
  virtual void KeptAside(const std::string& hostPath, const std::string& copy) {
    (void)hostPath;
    (void)copy;
  }
};

// nullptr: nothing is kept. Survives power-on: the host binds it once.
void BindContentKeeper(ContentKeeper* keeper);
ContentKeeper* BoundContentKeeper();
// Whether the host file is in the folder of drive C:, however the path is spelt: a memory
// file given by its host path there has its history too.
bool InDataFolder(const std::string& hostPath);
// Calls the bound keeper when hostPath is an existing, non-empty regular file of drive C:
// (or a link to one). True when its content is kept or there is none; false when no
// keeper took it.
bool BeforeReplacing(const std::string& hostPath);
// The same before a rename, create or delete: 0 when it may go on, -DOSERR_ACCESS_DENIED
// when the keeper could keep nothing of content it must keep.
int BeforeLosing(const std::string& hostPath);

}  // namespace pc
