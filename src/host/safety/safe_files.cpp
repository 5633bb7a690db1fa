#include "host/safety/safe_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace host {

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {
// Whoever made the folder could already write the one it is in, unless that one is
// open to every user; and what every user may write is no one's to trust.
bool Trusted(const struct stat& st, const struct stat& parent) {
  if (st.st_mode & S_IWOTH) return false;
  return st.st_uid == ::geteuid() || !(parent.st_mode & S_IWOTH);
}
}  // namespace

Fd OpenSafetyFolder(int dir, const std::string& name, bool make, std::string& why) {
  if (make) {
    // 0777: the umask decides, so a folder shared by a group stays shared.
    if (::mkdirat(dir, name.c_str(), 0777) == 0) {
      ::fsync(dir);  // the new folder outlives a power cut
    } else if (errno != EEXIST) {
      why = std::strerror(errno);
      return Fd();
    }
  }
  struct stat st, parent;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) why = std::strerror(errno);
    return Fd();
  }
  if (S_ISLNK(st.st_mode)) {
    why = "a symbolic link, not a folder; left alone";
    return Fd();
  }
  if (!S_ISDIR(st.st_mode)) {
    why = std::strerror(ENOTDIR);
    return Fd();
  }
  if (::fstat(dir, &parent) != 0 || !Trusted(st, parent)) {
    why = "made by another user where every user may write; left alone";
    return Fd();
  }
  Fd fd(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened;
  if (!fd.ok()) {
    why = std::strerror(errno);
  } else if (::fstat(fd.get(), &opened) != 0 || opened.st_ino != st.st_ino ||
             opened.st_dev != st.st_dev) {
    why = "replaced while it was opened; left alone";
    return Fd();
  }
  return fd;
}

Fd OpenSafetyFile(int dir, const std::string& name, int flags, std::string& why) {
  Fd fd(::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.ok()) {
    why = errno == ELOOP ? "a symbolic link; left alone" : std::strerror(errno);
    return Fd();
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file; left alone";
    return Fd();
  }
  // Back to blocking: the file is a regular one, which never blocks anyway.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::vector<std::string> EntryNames(int folder) {
  std::vector<std::string> names;
  int fd = ::dup(folder);
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  ::rewinddir(dir);  // the duplicate shares its position with the folder's descriptor
  while (dirent* e = ::readdir(dir)) names.push_back(e->d_name);
  ::closedir(dir);
  return names;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (unsigned char c : name) {
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  return out;
}

}  // namespace host
