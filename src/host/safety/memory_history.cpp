#include "host/safety/memory_history.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/safety/safe_files.h"
#include "host/safety/scratch_files.h"
#include "host/safety/version_note.h"

namespace host {

namespace {
// A memory file is the radio's image byte for byte.
constexpr size_t kMemoryFileSize = 2886;
// A version a second for 30000 years.
constexpr long long kHighestNumber = 999'999'999'999;
constexpr const char* kFolder = kHistoryFolder;
constexpr const char* kLeftAlone = "not a regular file; left alone";

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithDat(const std::string& name) {
  return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".DAT";
}

// Reads a regular file whole, up to limit bytes. O_NONBLOCK: a FIFO in the way cannot
// hold the program before it is seen to be none.
bool ReadWhole(int fd, std::string& content, size_t limit) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  content.clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    content.append(buffer, size_t(n));
    if (content.size() > limit) return false;
  }
}

bool WriteAll(int fd, const std::string& content) {
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += size_t(n);
  }
  return true;
}

// Gives the scratch file the name id.DAT unless that name is taken; false with errno
// set (EEXIST: taken) otherwise.
bool NameVersion(int dir, const std::string& scratch, const std::string& id) {
  std::string name = id + ".DAT";
  if (::renameat2(dir, scratch.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the exchange-free rename: a hard link cannot replace either.
  if (::linkat(dir, scratch.c_str(), dir, name.c_str(), 0) != 0) return false;
  ::unlinkat(dir, scratch.c_str(), 0);
  return true;
}

// Numbers up to the end of their range are kept in order with a number of their own
// (1, 2, ...), so the next version has room again: a number near the end comes from a
// file planted or a clock of years of saves a second, never from the saves a history
// keeps. Their times and notes go with them.
long long Renumber(int dir, std::vector<HistoryVersion>& versions) {
  long long next = 0;
  for (HistoryVersion& v : versions) {
    pc::LocalTime when;
    long long sequence = 0;
    if (!ParseHistoryId(v.id, when, sequence) || sequence == 0) continue;  // the older form
    ++next;
    if (sequence == next) continue;
    std::string id = HistoryId(when, next);
    if (!NameVersion(dir, v.id + ".DAT", id)) return -1;
    std::string note = ReadVersionNote(dir, v.id);
    if (!note.empty()) WriteVersionNote(dir, id, note);
    RemoveVersionNote(dir, v.id);
    v.path = v.path.substr(0, v.path.size() - v.id.size() - 4) + id + ".DAT";
    v.id = id;
  }
  return next;
}

// The memory's folder in the history, every level opened without following a link.
// where names the level that failed.
Fd OpenFolder(const std::string& dataDir, const std::string& memory, bool make, std::string& why,
              std::string& where) {
  where = dataDir;
  // The data folder itself may be a link the user made.
  Fd data(::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!data.ok()) {
    // A data folder not made yet holds no versions, as a missing history folder holds none.
    if (make || errno != ENOENT) why = std::strerror(errno);
    return Fd();
  }
  where = dataDir + "/" + kFolder;
  Fd top = OpenSafetyFolder(data.get(), kFolder, make, why);
  if (!top.ok()) return Fd();
  where += "/" + memory;
  return OpenSafetyFolder(top.get(), memory, make, why);
}
}  // namespace

std::string MemoryName(const std::string& name) {
  std::string base = name.substr(name.find_last_of('/') + 1);
  if (EndsWithDat(base)) base.resize(base.size() - 4);
  return Upper(base);
}

MemoryHistory::MemoryHistory(std::string dataDir, Clock now, Report report)
    : dataDir_(std::move(dataDir)), now_(std::move(now)), report_(std::move(report)) {}

std::string MemoryHistory::Folder(const std::string& name) const {
  return dataDir_ + "/" + kFolder + "/" + MemoryName(name);
}

bool MemoryHistory::Replacing(const std::string& hostPath) {
  std::string base = hostPath.substr(hostPath.find_last_of('/') + 1);
  if (!EndsWithDat(base)) return false;
  // A memory file may be a link the user made: it stands for the file it points at.
  Fd file(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  std::string content;
  if (!ReadWhole(file.get(), content, kMemoryFileSize) || content.size() != kMemoryFileSize) {
    return false;  // not a memory file: nothing of the history
  }
  return Keep(base, content);
}

void MemoryHistory::KeptAside(const std::string& hostPath, const std::string& copy) {
  Tell("the old content of " + Printable(hostPath.substr(hostPath.find_last_of('/') + 1)) +
       " is kept in " + Printable(copy) + " instead");
}

void MemoryHistory::Tell(const std::string& message) const {
  if (report_ && reported_.insert(message).second) report_(message);
}

std::vector<HistoryVersion> MemoryHistory::List(int folder, const std::string& memory,
                                                long long& highest) const {
  std::vector<HistoryVersion> out;
  highest = 0;
  for (const std::string& n : EntryNames(folder)) {
    if (n.size() <= 4 || n.substr(n.size() - 4) != ".DAT") continue;
    HistoryVersion v{n.substr(0, n.size() - 4), Folder(memory) + "/" + n, {}};
    long long sequence;
    if (!ParseHistoryId(v.id, v.kept, sequence)) continue;
    struct stat st;
    if (::fstatat(folder, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode)) {
      Tell(Printable(v.path) + ": " + kLeftAlone);
      continue;
    }
    // A file of another length, or a number no history of ours reaches, is no version
    // of ours: not listed, numbered or pruned (so the numbers never run out).
    if (st.st_size != off_t(kMemoryFileSize) || sequence > kHighestNumber) continue;
    highest = std::max(highest, sequence);
    out.push_back(v);
  }
  std::sort(out.begin(), out.end(), [](const HistoryVersion& a, const HistoryVersion& b) {
    return HistoryIdBefore(a.id, b.id);
  });
  return out;
}

bool MemoryHistory::Keep(const std::string& name, const std::string& content) {
  std::string replacedBy = reason_ ? reason_() : "";
  std::string memory = MemoryName(name);
  std::string why, where = dataDir_ + "/" + kFolder;
  auto fail = [&](const std::string& reason) {
    Tell("cannot keep the old content of " + Printable(memory) + ".DAT in " + Printable(where) +
         ": " + reason);
    return false;
  };
  if (!SafeName(memory)) {
    return fail(
        "a name (a control character, a leading '.', or over 200 bytes) that can "
        "have no history");
  }
  Fd folder = OpenFolder(dataDir_, memory, true, why, where);
  if (!folder.ok()) return fail(why);
  RemoveStaleScratch(folder.get());
  long long highest;
  std::vector<HistoryVersion> versions = List(folder.get(), memory, highest);
  if (highest > kHighestNumber - 1001) {
    highest = Renumber(folder.get(), versions);
    if (highest < 0) return fail(std::strerror(errno));
  }
  if (!versions.empty()) {
    std::string newest;
    Fd file(::openat(folder.get(), (versions.back().id + ".DAT").c_str(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (ReadWhole(file.get(), newest, kMemoryFileSize) && newest == content) return true;
  }

  std::string scratch;
  Fd out = host::CreateScratch(folder.get(), scratch);
  if (!out.ok()) return fail(std::strerror(errno));
  int err = 0;
  if (!WriteAll(out.get(), content) || ::fsync(out.get()) != 0) err = errno ? errno : EIO;
  if (::close(out.Release()) != 0 && err == 0) err = errno;
  std::string id;
  pc::LocalTime when = now_();
  for (long long sequence = highest + 1; err == 0; ++sequence) {
    id = HistoryId(when, sequence);
    if (NameVersion(folder.get(), scratch, id)) break;
    // Another saver took the number at the same moment: the next one is free.
    if (errno != EEXIST || sequence > highest + 1000) err = errno;
  }
  if (err != 0) {
    ::unlinkat(folder.get(), scratch.c_str(), 0);
    return fail(std::strerror(err));
  }
  if (!replacedBy.empty()) WriteVersionNote(folder.get(), id, replacedBy);
  ::fsync(folder.get());

  versions.push_back({id, Folder(memory) + "/" + id + ".DAT", when});
  for (size_t i = 0; i + kVersionsKept < versions.size(); ++i) {
    ::unlinkat(folder.get(), (versions[i].id + ".DAT").c_str(), 0);
    RemoveVersionNote(folder.get(), versions[i].id);
  }
  return true;
}

std::vector<HistoryVersion> MemoryHistory::Versions(const std::string& name) const {
  std::string memory = MemoryName(name);
  if (!SafeName(memory)) return {};
  std::string why, where;
  Fd folder = OpenFolder(dataDir_, memory, false, why, where);
  if (!folder.ok()) {
    if (!why.empty()) Tell(Printable(where) + ": " + why);
    return {};
  }
  long long highest;
  return List(folder.get(), memory, highest);
}

std::vector<std::string> MemoryHistory::Names() const {
  std::vector<std::string> out;
  std::string why, where;
  Fd data(::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Fd top = data.ok() ? OpenSafetyFolder(data.get(), kFolder, false, why) : Fd();
  if (!top.ok()) return out;
  for (const std::string& n : EntryNames(top.get())) {
    struct stat st;
    if (SafeName(n) && n == Upper(n) &&
        ::fstatat(top.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        !Versions(n).empty()) {
      out.push_back(n);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string MemoryHistory::ReplacedBy(const std::string& name, const std::string& id) const {
  std::string memory = MemoryName(name);
  pc::LocalTime when;
  long long sequence;
  if (!SafeName(memory) || !ParseHistoryId(id, when, sequence)) return "";
  std::string why, where;
  Fd folder = OpenFolder(dataDir_, memory, false, why, where);
  return folder.ok() ? ReadVersionNote(folder.get(), id) : "";
}

bool MemoryHistory::Read(const std::string& name, const std::string& id,
                         std::string& content) const {
  std::string memory = MemoryName(name);
  pc::LocalTime when;
  long long sequence;
  // Only an id names a file here: it holds digits and dashes, never a '/'.
  if (!SafeName(memory) || !ParseHistoryId(id, when, sequence)) return false;
  std::string why, where;
  Fd folder = OpenFolder(dataDir_, memory, false, why, where);
  if (!folder.ok()) return false;
  Fd file(::openat(folder.get(), (id + ".DAT").c_str(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  return ReadWhole(file.get(), content, kMemoryFileSize) && content.size() == kMemoryFileSize;
}

}  // namespace host
