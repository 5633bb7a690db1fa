#include "cli/memory_file.h"

#include <limits.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli/configuration.h"
#include "cli/messages.h"
#include "cli/save_reason.h"
#include "cli/subcommand.h"
#include "host/files/data_dir.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/idle.h"
#include "pc/machine.h"

namespace cli {

namespace {
// The DOS name a file given by its path is seen under, on drive A:.
constexpr char kAttachedName[] = "MEMORY";

bool EndsInDat(const std::string& s) {
  if (s.size() < 4) return false;
  std::string end = s.substr(s.size() - 4);
  for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
  return end == ".dat";
}

// The name is filled up with zeros and cut to the size of the field; a name that fills it has no
// terminator.
void SetName(MemoryFile& f, const std::string& name) {
  std::memset(f.name, 0, sizeof f.name);
  for (size_t i = 0; i < name.size() && i < sizeof f.name; ++i) {
    f.name[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
  }
}

// The absolute path with links resolved, also for a file not made yet (its folder
// must be there by the time it is written).
std::string HostPathOf(const std::string& path) {
  // A file that exists is resolved whole. Otherwise only its folder is, and the last part is put
  // back: "new.dat" in /data gives "/data/new.dat". When the folder is missing too, the path stays
  // as typed.
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf)) return buf;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!realpath(dir.c_str(), buf)) return path;
  // The root already ends in a slash, so "/x.dat" does not become "//x.dat".
  return std::string(buf) + (std::strcmp(buf, "/") == 0 ? "" : "/") + base;
}

std::string Describe(const MemoryFile& f) {
  return Printable(f.hostPath.empty() ? f.dosPath : f.hostPath);
}
}  // namespace

MemoryFile ResolveMemory(const std::string& operand) {
  MemoryFile f;
  f.operand = operand;
  if (operand.empty()) {
    ReadConfiguration();
    SetName(f, std::string(zq::Config.FileName, strnlen(zq::Config.FileName, 8)));
  } else if (operand.find('/') != std::string::npos || EndsInDat(operand)) {
    f.byPath = true;
    f.hostPath = HostPathOf(operand);
    size_t slash = f.hostPath.rfind('/');
    std::string base = f.hostPath.substr(slash == std::string::npos ? 0 : slash + 1);
    SetName(f, pc::Utf8ToCp437(base.substr(0, base.find('.'))));
  } else {
    // Typed in UTF-8; the program's names are in its code page, up to 8 characters.
    std::string dosName = pc::Utf8ToCp437(operand);
    if (dosName.size() > 8 || dosName.find('.') != std::string::npos ||
        !pc::IsValidDosName(dosName + ".DAT")) {
      throw UsageError{"'" + Printable(operand) +
                       "' is no memory name (up to 8 letters and digits) or path"};
    }
    SetName(f, dosName);
  }
  SelectMemory(f);
  char path[80];
  zq::MakeDatPath(path, zq::Config.FileName);
  f.dosPath = path;
  if (!f.byPath) f.hostPath = pc::DosHostPath(path);
  f.shown = Describe(f);
  return f;
}

// A file given by path is attached to drive A: under one fixed name, a named one is sought on
// drive C:. Setting both globals each time keeps the drive and the name from belonging to
// different memories.
void SelectMemory(const MemoryFile& f) {
  if (f.byPath) {
    pc::DosAttachFile(f.hostPath, std::string(kAttachedName) + ".DAT");
    std::snprintf(zq::ProgramPath, sizeof zq::ProgramPath, "A:\\ZQ5270.EXE");
    std::memset(zq::Config.FileName, 0, sizeof zq::Config.FileName);
    std::memcpy(zq::Config.FileName, kAttachedName, sizeof kAttachedName - 1);
  } else {
    std::snprintf(zq::ProgramPath, sizeof zq::ProgramPath, "C:\\ZQ5270.EXE");
    std::memcpy(zq::Config.FileName, f.name, sizeof zq::Config.FileName);
  }
}

bool MemoryExists(const MemoryFile& f) {
  SelectMemory(f);
  int handle = pc::DosOpen(f.dosPath.c_str(), pc::DOS_READ);
  if (handle >= 0) pc::DosClose(handle);
  // Any other error counts as existing, so that a file without read permission is not treated as a
  // new memory.
  return handle != -pc::DOSERR_FILE_NOT_FOUND;
}

void LoadMemory(const MemoryFile& f) {
  SelectMemory(f);
  int handle = pc::DosOpen(f.dosPath.c_str(), pc::DOS_READ);
  if (handle < 0) throw Failure{f.shown, pc::DosErrorText(handle)};
  int32_t length = pc::DosFileLength(handle);
  pc::DosClose(handle);
  // The size is checked before LoadImage, so a file of another length is refused while MemoryImage
  // is still as it was.
  if (length != zq::IMAGE_SIZE) {
    throw Failure{f.shown, "not a memory file (" + std::to_string(length) +
                               " bytes, where a memory file has 2886)"};
  }
  zq::LoadImage();
}

// Looser than LoadMemory: a missing file and one of 0 bytes pass, since neither has content to
// lose. MemoryImage is not touched.
void RefuseNonMemory(const MemoryFile& f) {
  SelectMemory(f);
  int handle = pc::DosOpen(f.dosPath.c_str(), pc::DOS_READ);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) return;
  if (handle < 0) throw Failure{f.shown, pc::DosErrorText(handle)};
  int32_t length = pc::DosFileLength(handle);
  pc::DosClose(handle);
  if (length != 0 && length != zq::IMAGE_SIZE) {
    throw Failure{f.shown, "not a memory file (" + std::to_string(length) +
                               " bytes, where a memory file has 2886); nothing was received"};
  }
}

namespace {
// Another companion holds a memory for the milliseconds of its change: it is waited for,
// saying so after a moment, up to a bound.
constexpr int64_t kSayWaitingAfterUs = 500'000;
constexpr int64_t kWaitAtMostUs = 30'000'000;

int64_t MicrosOfDay() {
  pc::LocalTime t = pc::host().Now();
  return ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1'000'000 + t.micro;
}
}  // namespace

void HoldMemory(const MemoryFile& f) {
  if (!f.byPath && !f.hostPath.empty()) {
    // The data folder is made when missing, as the program makes it: the lock lives there.
    std::string error = host::MakeDataDir(f.hostPath.substr(0, f.hostPath.rfind('/')));
    if (!error.empty()) throw Failure{f.shown, error};
  }
  SelectMemory(f);
  char path[80];
  zq::MakeDatPath(path, zq::Config.FileName);
  int64_t start = MicrosOfDay();
  bool told = false;
  for (;;) {
    char holder[pc::DOS_HOLDER_SIZE];
    int r = pc::DosHoldFile(path, holder);
    if (r == 0) return;
    std::string text = Printable(holder);
    if (r != -pc::DOSERR_SHARING_VIOLATION) {
      throw Failure{f.shown,
                    "cannot be locked against other programs (" + text + "); nothing was changed"};
    }
    // A holder that could not be named had just given the lock back, or was giving it
    // back, while it was looked for: taken as a companion's turn, not as a program's.
    bool unnamed = text == "another program";
    if (!unnamed && text.rfind(std::string(kProgramName) + " ", 0) != 0) {
      throw Failure{f.shown, "open in " + text +
                                 ", which would save over any change made here; nothing was "
                                 "changed (end it there, or take it to another memory with F7)"};
    }
    int64_t waited = MicrosOfDay() - start;
    if (waited < 0) waited += 86'400'000'000;  // past midnight
    if (waited > kWaitAtMostUs) {
      throw Failure{f.shown, "being changed by " + text +
                                 " for over 30 seconds; nothing was changed (try again once "
                                 "it has ended)"};
    }
    if (!told && waited >= kSayWaitingAfterUs) {
      Note(std::string(kProgramName) + ": " + f.shown + ": waiting for " + text);
      told = true;
    }
    pc::Idle(pc::Wait::Tick);
  }
}

namespace {
// Whether the memory file holds this image already, byte for byte.
bool HoldsImage(const MemoryFile& f) {
  int handle = pc::DosOpen(f.dosPath.c_str(), pc::DOS_READ);
  if (handle < 0) return false;
  static uint8_t bytes[zq::IMAGE_SIZE + 1];
  int32_t got = pc::DosRead(handle, bytes, sizeof bytes);
  pc::DosClose(handle);
  return got == zq::IMAGE_SIZE && std::memcmp(bytes, zq::ImageBytes(), zq::IMAGE_SIZE) == 0;
}
}  // namespace

void SaveMemory(const MemoryFile& f) {
  HoldMemory(f);
  SelectMemory(f);
  // Written again it would change nothing but its time (a receive of what it was
  // received from before, an edit to what it held): it is left, and its history too.
  if (HoldsImage(f)) {
    zq::ImageChanged = 0;
    return;
  }
  SavingMemory(f);
  SelectMemory(f);
  zq::ImageChanged = 1;
  int changedBehind = zq::ChangedBehindCount;
  zq::SaveImageIfChanged();
  if (zq::ChangedBehindCount > changedBehind) {
    // Said as it is: kept in the history, or in the copy the history could not take.
    const std::string copy = zq::ChangedBehindKept[zq::ChangedBehindCount - 1];
    Note("  " + f.shown + " was changed by another program meanwhile; what it held is kept " +
         (copy.empty() ? std::string("in its history") : "in " + copy));
  }
  if (!zq::ImageChanged) return;
  zq::ImageChanged = 0;
  int handle = pc::DosOpen(f.dosPath.c_str(), pc::DOS_READ);
  int32_t length = handle >= 0 ? pc::DosFileLength(handle) : 0;
  if (handle >= 0) pc::DosClose(handle);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) {
    throw Failure{f.shown, "could not be made (a read-only or missing folder, or a full disk)"};
  }
  if (length != 0 && length != zq::IMAGE_SIZE) {
    throw Failure{f.shown,
                  "not a memory file (" + std::to_string(length) + " bytes); left as it was"};
  }
  throw Failure{f.shown,
                "could not be written (a read-only file or folder, a missing folder, "
                "or a full disk); left as it was"};
}

// A full copy, so later changes to MemoryImage do not reach it.
Snapshot TakeSnapshot() {
  Snapshot s;
  std::memcpy(s.records, zq::MemoryImage, sizeof s.records);
  return s;
}

}  // namespace cli
