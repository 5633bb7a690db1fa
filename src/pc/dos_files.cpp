// DOS file handles on host files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/content_keeper.h"
#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
// Allocate starts at 5, so entries 0 to 4 of the table stay -1 and a program can have fifteen
// files open, handles 5 to 19.
constexpr int kFirstHandle = 5;
constexpr int kHandles = 20;
// The host descriptor behind each DOS handle, or -1 when free. The fill is needed because a zeroed
// entry would look like host descriptor 0.
std::array<int, kHandles> fds = [] {
  std::array<int, kHandles> a{};
  a.fill(-1);
  return a;
}();
}  // namespace

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return -DOSERR_FILE_NOT_FOUND;
    case ENOTDIR:
      return -DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return -DOSERR_TOO_MANY_OPEN;
    case ENOSPC:
    case EDQUOT:
      return -DOSERR_DISK_FULL;
    case EEXIST:
      return -DOSERR_FILE_EXISTS;
    case EIO:
      return -DOSERR_WRITE_FAULT;
    default:
      return -DOSERR_ACCESS_DENIED;
  }
}

namespace {
// Takes over fd: it either goes into the lowest free handle or is closed here, so a caller must
// not close it after a failure.
int Allocate(int fd) {
  for (int h = kFirstHandle; h < kHandles; ++h) {
    if (fds[h] < 0) {
      fds[h] = fd;
      return h;
    }
  }
  ::close(fd);
  return -DOSERR_TOO_MANY_OPEN;
}

// Gives -1 both for a number outside 5 to 19 and for a handle that is not open, so callers need
// only one test.
int Fd(int handle) { return handle >= kFirstHandle && handle < kHandles ? fds[handle] : -1; }

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The DOS read-only attribute: a file nobody may write. Judged from the mode bits, so it
// holds for root too, as DOS's attribute holds for every program.
bool IsReadOnly(const std::string& path) {
  // 0222 is the write bit of owner, group and others together: 0444 is read-only, 0644 is not. A
  // missing file gives false, which lets DosCreate and DosRename go on to a new name.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}
}  // namespace

const char* DosErrorText(int code) {
  // Takes a code either way round, as the calls here return it negated.
  if (code < 0) code = -code;
  switch (code) {
    case DOSERR_FILE_NOT_FOUND:
      return "file not found";
    case DOSERR_PATH_NOT_FOUND:
      return "path not found";
    case DOSERR_TOO_MANY_OPEN:
      return "too many open files";
    case DOSERR_ACCESS_DENIED:
      return "access denied";
    case DOSERR_INVALID_HANDLE:
      return "invalid handle";
    case DOSERR_NO_MORE_FILES:
      return "no more files";
    case DOSERR_WRITE_FAULT:
      return "write fault";
    case DOSERR_SHARING_VIOLATION:
      return "sharing violation";
    case DOSERR_DISK_FULL:
      return "disk full";
    case DOSERR_FILE_EXISTS:
      return "file exists";
    default:
      return "error";
  }
}

int DosOpen(const char* path, uint8_t mode) {
  std::string hostPath;
  if (int r = ResolveDosPath(path, false, hostPath); r < 0) return r;
  // A directory can match a DOS name too, and opening a FIFO could block, so anything but a
  // regular file is refused before the open.
  if (!IsRegularFile(hostPath)) return -DOSERR_ACCESS_DENIED;
  if ((mode & 3) != DOS_READ && IsReadOnly(hostPath)) return -DOSERR_ACCESS_DENIED;
  int flags = (mode & 3) == DOS_READ ? O_RDONLY : (mode & 3) == DOS_WRITE ? O_WRONLY : O_RDWR;
  // A link the user made stands for the file it points at.
  int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  return Allocate(fd);
}

int DosCreate(const char* path, uint8_t attr) {
  std::string hostPath;
  if (int r = ResolveDosPath(path, true, hostPath); r < 0) return r;
  struct stat st;
  if (::lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -DOSERR_ACCESS_DENIED;
  if (IsReadOnly(hostPath)) return -DOSERR_ACCESS_DENIED;
  if (int r = BeforeLosing(hostPath); r < 0) return r;
  mode_t perm = (attr & DOSATTR_READ_ONLY) ? 0444 : 0666;
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, perm);
  if (fd < 0) return DosErrorFromErrno(errno);
  return Allocate(fd);
}

int DosCreateNew(const char* path, uint8_t attr) {
  std::string directory, name, hostPath;
  if (int r = SplitDosPath(path, directory, name); r < 0) return r;
  // With "Foo.txt" on the host and FOO.TXT asked for, this gives the path ending in "Foo.txt",
  // which differs from the upper-case path compared below. A free name gives the same path on both
  // sides.
  if (int r = ResolveDosPath(path, true, hostPath); r < 0) return r;
  mode_t perm = directory == Drives().tempDir ? 0600 : 0666;
  // Masking keeps the narrower temporary mode: 0666 becomes 0444, but 0600 becomes 0400.
  if (attr & DOSATTR_READ_ONLY) perm &= 0444;
  // A name held under another spelling is taken too; O_EXCL refuses a file or a link.
  if (hostPath != directory + "/" + DosTextToUtf8(name)) return -DOSERR_FILE_EXISTS;
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, perm);
  if (fd < 0) return DosErrorFromErrno(errno);
  return Allocate(fd);
}

namespace {
// Scratch files made by DosCreateScratch, by the DOS name given for each: '*' is in no
// DOS name, so none stands for a file of the folder.
struct Scratch {
  std::string dosName, hostPath;
};
std::vector<Scratch> scratches;
unsigned scratchCount = 0;
}  // namespace

bool ScratchHostPath(const char* path, std::string& hostPath) {
  for (const Scratch& s : scratches) {
    if (path && s.dosName == path) {
      hostPath = s.hostPath;
      return true;
    }
  }
  return false;
}

void ForgetScratch(const char* path) {
  std::erase_if(scratches, [path](const Scratch& s) { return path && s.dosName == path; });
}

int DosCreateScratch(const char* target, char* made) {
  made[0] = 0;
  std::string hostPath;
  if (int r = ResolveDosPath(target, true, hostPath); r < 0) return r;
  ContentKeeper* keeper = BoundContentKeeper();
  std::string scratch;
  int fd = keeper ? keeper->CreateScratch(hostPath, scratch) : -ENOSYS;
  if (fd == -ENOSYS) return -DOSERR_INVALID_FUNCTION;
  if (fd < 0) return DosErrorFromErrno(-fd);
  int handle = Allocate(fd);
  if (handle < 0) {
    ::unlink(scratch.c_str());
    return handle;
  }
  std::snprintf(made, 80, "*SCRATCH%u", ++scratchCount);
  scratches.push_back({made, scratch});
  return handle;
}

int DosClose(int handle) {
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  // The handle is freed before the close, so it can be given out again even when close reports an
  // error.
  fds[handle] = -1;
  return ::close(fd) == 0 ? 0 : DosErrorFromErrno(errno);
}

int DosRead(int handle, void* buffer, uint16_t count) {
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  size_t done = 0;
  // The host may return less than asked for, so reads are joined until count is reached or the
  // file ends. A result below count therefore means end of file, or an error after some bytes.
  while (done < count) {
    ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Bytes already in the buffer are reported instead of the error; the error itself is returned
    // only when nothing was read.
    if (n < 0) return done ? int(done) : DosErrorFromErrno(errno);
    if (n == 0) break;
    done += size_t(n);
  }
  return int(done);
}

int DosWrite(int handle, const void* buffer, uint16_t count) {
  // Standard output and standard error have no entry in the table; they go to the host and report
  // the full count.
  if (handle == 1 || handle == 2) {
    (handle == 1 ? DosWriteStdout : DosWriteStderr)(static_cast<const char*>(buffer), count);
    return count;
  }
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // If the disk fills after 4096 of 8192 bytes, the result is 4096, so a caller must compare it
    // with count to notice.
    if (n < 0) return done ? int(done) : DosErrorFromErrno(errno);
    done += size_t(n);
  }
  return int(done);
}

int32_t DosSeek(int handle, int32_t offset, uint8_t origin) {
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd, offset, whence);
  if (r < 0) return DosErrorFromErrno(errno);
  return int32_t(uint32_t(r));
}

int32_t DosFileLength(int handle) {
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  // Measuring moves the file position, so it is saved here and put back before returning.
  off_t here = ::lseek(fd, 0, SEEK_CUR);
  off_t end = ::lseek(fd, 0, SEEK_END);
  ::lseek(fd, here, SEEK_SET);
  if (end < 0) return DosErrorFromErrno(errno);
  // DOS lengths are 32 bits; anything larger is not a file this program can use.
  if (end > 0x7FFFFFFF) return 0x7FFFFFFF;
  return int32_t(end);
}

int DosCommit(int handle) {
  int fd = Fd(handle);
  if (fd < 0) return -DOSERR_INVALID_HANDLE;
  return ::fsync(fd) == 0 ? 0 : DosErrorFromErrno(errno);
}

int DosDelete(const char* path) {
  std::string hostPath;
  if (int r = ResolveDosPath(path, false, hostPath); r < 0) return r;
  if (!IsRegularFile(hostPath)) return -DOSERR_ACCESS_DENIED;
  if (IsReadOnly(hostPath)) return -DOSERR_ACCESS_DENIED;  // as DOS refuses it
  if (int r = BeforeLosing(hostPath); r < 0) return r;
  if (::unlink(hostPath.c_str()) != 0) return DosErrorFromErrno(errno);
  ForgetScratch(path);
  return 0;
}

int DosRename(const char* from, const char* to) {
  std::string src, dst;
  if (int r = ResolveDosPath(from, false, src); r < 0) return r;
  if (int r = ResolveDosPath(to, true, dst); r < 0) return r;
  if (!IsRegularFile(src) || IsReadOnly(dst)) return -DOSERR_ACCESS_DENIED;
  if (int r = BeforeLosing(dst); r < 0) return r;
  int r = ReplaceHostFile(src, dst);
  if (r == 0) ForgetScratch(from);
  return r;
}

int DosGetAttributes(const char* path) {
  std::string hostPath;
  if (int r = ResolveDosPath(path, false, hostPath); r < 0) return r;
  struct stat st;
  // Follows links, so the attributes are those of the file a link points at.
  if (::stat(hostPath.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  int attr = S_ISDIR(st.st_mode) ? DOSATTR_DIRECTORY : DOSATTR_ARCHIVE;
  if ((st.st_mode & 0222) == 0) attr |= DOSATTR_READ_ONLY;
  return attr;
}

void CloseAllHandles() {
  for (int h = kFirstHandle; h < kHandles; ++h) {
    if (fds[h] >= 0) ::close(fds[h]);
    fds[h] = -1;
  }
}

// Open handles belong to files of the old drives and are closed first. Drive A: is emptied as
// well, so a file must be attached after this call, not before.
void DosSetDrives(const std::string& dataDir, const std::string& tempDir) {
  CloseAllHandles();
  Drives().dataDir = dataDir;
  Drives().tempDir = tempDir;
  DosAttachFile("", "");
}

}  // namespace pc
