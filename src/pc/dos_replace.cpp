// Renaming a file over another as the user's file would want it: what they set on the
// old file (permissions, group, a link to it elsewhere) stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Makes a rename or a new file durable.
void SyncDirectory(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The permission bits, and the owner and group where this process may give them. What
// the new file has already is left alone: a change to nothing still dirties the inode,
// and the flush before the rename then costs a journal commit of its own.
void TakeOwnership(int fd, const struct stat& old) {
  struct stat now;
  bool known = ::fstat(fd, &now) == 0;
  if (!known || (now.st_mode & 07777) != (old.st_mode & 0777)) ::fchmod(fd, old.st_mode & 0777);
  if (known && now.st_uid == old.st_uid && now.st_gid == old.st_gid) return;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), old.st_gid);
}

// The new mode and owner are flushed too, before the rename makes the file the user's.
void TakeOwnership(const std::string& path, const struct stat& old) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  TakeOwnership(fd, old);
  ::fsync(fd);
  ::close(fd);
}

bool CopyContent(int from, int to) {
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

// The link's target may be in another directory or on another file system: a scratch
// file on its file system is renamed over it; else the new content goes into a scratch
// file beside the target, which is then renamed over it.
int ReplaceLinkTarget(const std::string& src, const std::string& link) {
  char real[PATH_MAX];
  if (!::realpath(link.c_str(), real)) return DosErrorFromErrno(errno);
  std::string target = real;
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0) return -DOSERR_ACCESS_DENIED;
  // A scratch file already on the target's file system (the host keeps one beside the
  // file a link points at) is renamed over it as it is: no second scratch file to leave.
  struct stat made;
  if (::stat(src.c_str(), &made) == 0 && made.st_dev == old.st_dev) {
    TakeOwnership(src, old);
    if (::rename(src.c_str(), target.c_str()) == 0) {
      SyncDirectory(target);
      return 0;
    }
  }
  std::string scratch =
      DirectoryOf(target) + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  int out = ::mkostemp(scratch.data(), O_CLOEXEC);
  if (out < 0) return DosErrorFromErrno(errno);
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  int err = 0;
  if (in < 0 || !CopyContent(in, out)) err = errno ? errno : EIO;
  if (in >= 0) ::close(in);
  if (!err) TakeOwnership(out, old);
  if (!err && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  if (!err && ::rename(scratch.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(scratch.c_str());
    return DosErrorFromErrno(err);
  }
  SyncDirectory(target);
  ::unlink(src.c_str());
  return 0;
}
}  // namespace

int ReplaceHostFile(const std::string& src, const std::string& dst) {
  struct stat old;
  bool exists = ::lstat(dst.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) return ReplaceLinkTarget(src, dst);
  if (exists && S_ISREG(old.st_mode)) TakeOwnership(src, old);
  if (::rename(src.c_str(), dst.c_str()) != 0) return DosErrorFromErrno(errno);
  SyncDirectory(dst);
  return 0;
}

}  // namespace pc
