// DOS services (int 21h) as the program uses them: file handles, directory search,
// delete and rename, interrupt vectors, standard output and error, program end.
//
// Drive C: is the data directory; its root holds every file the program sees. Drive T:
// is the host's temporary directory, kept for recovery copies. Names are DOS 8.3 names
// in code page 437, matched without regard to case; on the host they are UTF-8. Host
// names that are not valid 8.3 names, or not UTF-8 in the code page, do not exist.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// DOS error codes, returned negated by the file services.
enum : int {
  DOSERR_INVALID_FUNCTION = 1,
  DOSERR_FILE_NOT_FOUND = 2,
  DOSERR_PATH_NOT_FOUND = 3,
  DOSERR_TOO_MANY_OPEN = 4,
  DOSERR_ACCESS_DENIED = 5,
  DOSERR_INVALID_HANDLE = 6,
  DOSERR_NO_MORE_FILES = 18,
  DOSERR_WRITE_FAULT = 29,
  DOSERR_SHARING_VIOLATION = 32,
  DOSERR_DISK_FULL = 39,
  DOSERR_FILE_EXISTS = 80,
};
const char* DosErrorText(int code);

// Open modes for DosOpen.
enum : uint8_t { DOS_READ = 0, DOS_WRITE = 1, DOS_READ_WRITE = 2 };
// Attributes.
enum : uint8_t {
  DOSATTR_READ_ONLY = 0x01,
  DOSATTR_HIDDEN = 0x02,
  DOSATTR_SYSTEM = 0x04,
  DOSATTR_DIRECTORY = 0x10,
  DOSATTR_ARCHIVE = 0x20
};

// Sets where drives C: and T: live on the host. Closes every open handle.
void DosSetDrives(const std::string& dataDir, const std::string& tempDir);
// Drive A: shows the host file at hostPath (any name, anywhere) as A:\dosName; other
// names on A: are files of its directory, so a file can be replaced through a
// temporary beside it. An empty hostPath leaves drive A: empty.
void DosAttachFile(const std::string& hostPath, const std::string& dosName);
// Host path of a DOS path, or "" when it names nothing that could exist.
std::string DosHostPath(const char* dosPath);
// Before a file is overwritten in place (where no file can be made beside it): has the
// host keep what it holds, as a rename over it would. 0 when it is kept or holds
// nothing, -DOSERR_ACCESS_DENIED when nothing keeps it.
int DosKeepContent(const char* path);
// What DosKeepContent could not keep was put in the host file copy instead: the host is
// told, so that it can say where.
void DosKeptAside(const char* path, const char* copy);
// Where the content the last rename, create or delete replaced at path was kept: 1 with
// where (room for 256) "" for the history or the copy's host path; 0 when nothing of it
// was kept.
int DosKeptWhere(const char* path, char* where);

// File handles: each returns the handle (5 and up) or a byte count, or -error.
int DosOpen(const char* path, uint8_t mode);    // function 3Dh
int DosCreate(const char* path, uint8_t attr);  // function 3Ch: creates or truncates
// Function 5Bh: creates a file that does not exist yet, else -DOSERR_FILE_EXISTS; a link
// of that name counts as existing and is never followed. Files created on T: are
// readable by their owner only, as that folder is shared.
int DosCreateNew(const char* path, uint8_t attr);
// A new scratch file from which target is then replaced (DosRename(made, target)) or
// that is deleted: where the host keeps such files, never beside target under a name a
// file of the user's may have. Its name (room for 80) goes into made. -DOSERR_INVALID_
// FUNCTION when the host keeps none for target: the caller makes one beside it.
int DosCreateScratch(const char* target, char* made);
int DosClose(int handle);                                      // function 3Eh
int DosRead(int handle, void* buffer, uint16_t count);         // function 3Fh
int DosWrite(int handle, const void* buffer, uint16_t count);  // function 40h
// Function 42h: origin 0 start, 1 current, 2 end. Returns the new position or -error.
int32_t DosSeek(int handle, int32_t offset, uint8_t origin);
// The file's length, found by seeking to the end and back.
int32_t DosFileLength(int handle);
int DosCommit(int handle);        // function 68h: flush to disk
int DosDelete(const char* path);  // function 41h
// Function 56h. Replaces an existing target, which keeps its permission bits and (where
// the owner may) its group; a target that is a link to a file has that file replaced,
// the link stays.
int DosRename(const char* from, const char* to);
int DosGetAttributes(const char* path);  // function 43h

// The file the program works on, held from other programs sharing the data folder until
// the program holds another, gives it back (an empty path) or ends. 0 when held (or
// there is nothing to hold it with), -DOSERR_SHARING_VIOLATION when another program holds
// it: its name and pid go into holder (room for DOS_HOLDER_SIZE), "zq5270 (pid 1234)";
// -DOSERR_ACCESS_DENIED when it cannot be held at all, the reason in holder.
constexpr size_t DOS_HOLDER_SIZE = 192;
int DosHoldFile(const char* path, char* holder);

// Directory search, functions 4Eh and 4Fh.
struct DosFindData {
  uint8_t attr = 0;
  uint32_t size = 0;
  char name[13] = {};  // 8.3 name, upper case, terminated
  // Private to the search: the matching names, read from the directory at find first.
  struct Match {
    std::string dos;   // upper-case 8.3 name
    std::string host;  // the host file it stands for
  };
  std::string pattern;
  std::string directory;
  uint8_t wantAttr = 0;
  std::vector<Match> matches;
  size_t next = 0;
};
// 0 on a match, or -DOSERR_NO_MORE_FILES / -DOSERR_PATH_NOT_FOUND.
int DosFindFirst(const char* pattern, uint8_t attr, DosFindData& data);
int DosFindNext(DosFindData& data);

// Interrupt vectors, functions 35h and 25h. A handler is a function of the program;
// its far address is made up by RegisterHandler.
using InterruptHandler = void (*)();
void DosGetVector(uint8_t number, uint16_t& segment, uint16_t& offset);
void DosSetVector(uint8_t number, uint16_t segment, uint16_t offset);
void RegisterHandler(InterruptHandler fn, uint16_t& segment, uint16_t& offset);
// What the vector points at, or nullptr for the BIOS's own default.
InterruptHandler VectorHandler(uint8_t number);

// Standard output (handle 1) and standard error (2), unbuffered.
void DosWriteStdout(const char* text, size_t n);
void DosWriteStderr(const char* text, size_t n);

// Function 4Ch: ends the program with the status. Thrown, caught by the runner.
struct ProgramExit {
  int status;
};
[[noreturn]] void DosExit(int status);

// Closes all handles and clears the vector handlers and drives; part of power-on.
void ResetDos();

// Is name (no directory, code page 437) a valid DOS 8.3 file name?
bool IsValidDosName(const std::string& name);
// DOS text (code page 437, as names and paths are held) in UTF-8, as the host's file
// names are; codes below 128 pass unchanged.
std::string DosTextToUtf8(const std::string& text);
// The upper-cased DOS name under which the host's file name (UTF-8) is seen: its
// characters in code page 437. False when it has none (malformed UTF-8, a character the
// code page lacks, or no valid 8.3 name).
bool DosNameOfHostName(const std::string& hostName, std::string& upperDosName);

}  // namespace pc
