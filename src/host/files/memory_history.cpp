#include "host/files/memory_history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "pc/dos.h"

namespace host {

namespace {
// A memory file is the radio's image byte for byte.
constexpr size_t kMemoryFileSize = 2886;
constexpr const char* kFolder = ".history";

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithDat(const std::string& name) {
  return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".DAT";
}

// A name fit for a folder of its own: a DOS base name (up to 8 characters, which in
// UTF-8 may take more bytes), so no '/', '.' or "..".
bool SafeName(const std::string& name) {
  std::string dosName;
  return name.find('.') == std::string::npos && pc::DosNameOfHostName(name, dosName);
}

// Links are followed only for a file of the data folder (a memory file may be a link the
// user made); a version read back is never a link. Only a regular file is read, so a
// FIFO in the way cannot hold the program.
bool ReadWhole(const std::string& path, std::string& content, size_t limit,
               bool followLinks = false) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  content.clear();
  char buffer[4096];
  bool ok = true;
  while (content.size() <= limit) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    content.append(buffer, size_t(n));
  }
  ::close(fd);
  return ok && content.size() <= limit;
}

int MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    return ENOTDIR;
  }
  return errno;
}

void SyncFolder(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes content as path through a temporary file, so a version is whole or absent.
int WriteVersion(const std::string& path, const std::string& content) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  int err = 0;
  size_t done = 0;
  while (done < content.size() && err == 0) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      err = errno;
    else
      done += size_t(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

// A path for a message to the terminal: no byte of it may act as a control.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  return out;
}

using SortKey = std::tuple<std::string, int>;
SortKey KeyOf(const HistoryVersion& v) {
  pc::LocalTime when;
  int sequence = 1;
  ParseHistoryId(v.id, when, sequence);
  return {HistoryId(when, 1), sequence};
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

void MemoryHistory::Replacing(const std::string& hostPath) {
  std::string base = hostPath.substr(hostPath.find_last_of('/') + 1);
  if (!EndsWithDat(base)) return;
  std::string content;
  if (!ReadWhole(hostPath, content, kMemoryFileSize, true) || content.size() != kMemoryFileSize) {
    return;  // not a memory file: nothing of the history
  }
  Keep(base, content);
}

bool MemoryHistory::Keep(const std::string& name, const std::string& content) {
  std::string memory = MemoryName(name);
  if (!SafeName(memory)) return false;
  std::vector<HistoryVersion> versions = Versions(memory);
  if (!versions.empty()) {
    std::string newest;
    if (ReadWhole(versions.back().path, newest, kMemoryFileSize) && newest == content) {
      return true;
    }
  }
  std::string top = dataDir_ + "/" + kFolder;
  std::string folder = Folder(memory);
  int err = MakeFolder(top);
  if (err == 0) err = MakeFolder(folder);
  std::string id;
  if (err == 0) {
    pc::LocalTime when = now_();
    // A further version in the same second comes after every one kept in it, also
    // after those already dropped as the oldest.
    int sequence = 1;
    for (const HistoryVersion& v : versions) {
      if (std::get<0>(KeyOf(v)) == HistoryId(when, 1)) {
        sequence = std::max(sequence, std::get<1>(KeyOf(v)) + 1);
      }
    }
    for (;;) {
      id = HistoryId(when, sequence);
      struct stat st;
      if (::lstat((folder + "/" + id + ".DAT").c_str(), &st) != 0) break;
      ++sequence;
    }
    err = WriteVersion(folder + "/" + id + ".DAT", content);
  }
  if (err != 0) {
    if (report_) {
      report_("cannot keep the old content of " + memory + ".DAT in " + Printable(folder) + ": " +
              std::strerror(err));
    }
    return false;
  }
  SyncFolder(folder);
  versions.push_back({id, folder + "/" + id + ".DAT"});
  std::sort(versions.begin(), versions.end(),
            [](const HistoryVersion& a, const HistoryVersion& b) { return KeyOf(a) < KeyOf(b); });
  for (size_t i = 0; i + kVersionsKept < versions.size(); ++i) {
    ::unlink(versions[i].path.c_str());
  }
  return true;
}

std::vector<HistoryVersion> MemoryHistory::Versions(const std::string& name) const {
  std::vector<HistoryVersion> out;
  std::string memory = MemoryName(name);
  if (!SafeName(memory)) return out;
  std::string folder = Folder(memory);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n.size() <= 4 || n.substr(n.size() - 4) != ".DAT") continue;
    std::string id = n.substr(0, n.size() - 4);
    pc::LocalTime when;
    int sequence;
    if (ParseHistoryId(id, when, sequence)) out.push_back({id, folder + "/" + n});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(),
            [](const HistoryVersion& a, const HistoryVersion& b) { return KeyOf(a) < KeyOf(b); });
  return out;
}

std::vector<std::string> MemoryHistory::Names() const {
  std::vector<std::string> out;
  DIR* dir = ::opendir((dataDir_ + "/" + kFolder).c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (SafeName(n) && n == Upper(n) && !Versions(n).empty()) out.push_back(n);
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

bool MemoryHistory::Read(const std::string& name, const std::string& id,
                         std::string& content) const {
  for (const HistoryVersion& v : Versions(name)) {
    if (v.id == id) {
      return ReadWhole(v.path, content, kMemoryFileSize) && content.size() == kMemoryFileSize;
    }
  }
  return false;
}

}  // namespace host
