// What the current memory file held when this program last read or wrote it, so that a
// save can tell when another program changed the file meanwhile.
#include <cstdio>
#include <cstring>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq {

char ImageHolder[pc::DOS_HOLDER_SIZE];
int SharedImageCount;
SharedImage SharedImages[SHARED_IMAGES_KEPT];
int ChangedBehindCount;
char ChangedBehind[CHANGED_BEHIND_KEPT][80];
char ChangedBehindKept[CHANGED_BEHIND_KEPT][128];

namespace {
enum class Known { Nothing, NoFile, Image };
Known known = Known::Nothing;
char knownPath[80];
uint8_t knownBytes[IMAGE_SIZE];
}  // namespace

int HoldImageFile() {
  char path[80];
  MakeDatPath(path, Config.FileName);
  // A memory that cannot be held at all is the host's to report; only another holder
  // is the program's to show.
  if (pc::DosHoldFile(path, ImageHolder) != -pc::DOSERR_SHARING_VIOLATION) {
    ImageHolder[0] = 0;
    return 1;
  }
  return 0;
}

void NoteImageShared() {
  char path[80];
  MakeDatPath(path, Config.FileName);
  for (int i = 0; i < SharedImageCount; ++i) {
    const SharedImage& s = SharedImages[i];
    if (std::strcmp(s.DatPath, path) == 0 && std::strcmp(s.Holder, ImageHolder) == 0) return;
  }
  if (SharedImageCount == SHARED_IMAGES_KEPT) return;
  SharedImage& s = SharedImages[SharedImageCount++];
  std::snprintf(s.DatPath, sizeof s.DatPath, "%s", path);
  std::snprintf(s.Holder, sizeof s.Holder, "%s", ImageHolder);
}

void ResetImageFiles() {
  memory::ForgetImageOnDisk();
  ChangedBehindCount = 0;
  SharedImageCount = 0;
  ImageHolder[0] = 0;
}

namespace memory {

void NoteImageOnDisk(const char* path, bool exists) {
  known = exists ? Known::Image : Known::NoFile;
  std::snprintf(knownPath, sizeof knownPath, "%s", path);
  if (exists) std::memcpy(knownBytes, ImageBytes(), IMAGE_SIZE);
}

void ForgetImageOnDisk() { known = Known::Nothing; }

bool FileChangedBehind(const char* path) {
  if (known == Known::Nothing || std::strcmp(path, knownPath) != 0) return false;
  int handle = pc::DosOpen(path, pc::DOS_READ);
  if (handle < 0) return false;  // gone: nothing there to lose
  static uint8_t now[IMAGE_SIZE];
  int32_t length = pc::DosFileLength(handle);
  bool same = known == Known::Image && length == IMAGE_SIZE &&
              pc::DosRead(handle, now, IMAGE_SIZE) == IMAGE_SIZE &&
              std::memcmp(now, knownBytes, IMAGE_SIZE) == 0;
  pc::DosClose(handle);
  // An emptied file (truncated by another program) holds nothing to lose, and nothing
  // the history could keep: saving over it is no news.
  return !same && length != 0;
}

void NoteChangedBehind(const char* path) {
  for (int i = 0; i < ChangedBehindCount; ++i) {
    if (std::strcmp(ChangedBehind[i], path) == 0) return;
  }
  if (ChangedBehindCount < CHANGED_BEHIND_KEPT) {
    char where[256];
    if (!pc::DosKeptWhere(path, where)) where[0] = 0;
    CopyPrintable(ChangedBehindKept[ChangedBehindCount], 128, where);
    std::snprintf(ChangedBehind[ChangedBehindCount++], 80, "%s", path);
  }
}

}  // namespace memory

}  // namespace zq
