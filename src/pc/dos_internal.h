// Shared between the DOS service files; not for the program.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

struct DriveState {
  std::string dataDir;
  std::string tempDir;
  // Drive A: (DosAttachFile): one host file under one DOS name, in its own directory.
  std::string attachedDir, attachedName, attachedPath;
};
DriveState& Drives();

// Splits a DOS path into the host directory of its drive and its upper-cased name.
int SplitDosPath(const char* path, std::string& directory, std::string& name);
// The host path for a DOS path: the existing entry that matches without regard to case,
// or (forCreate) a new upper-case name. Returns 0 or -error.
int ResolveDosPath(const char* path, bool forCreate, std::string& hostPath);
// Of the host names seen under one DOS name, the one spelt as the program would create
// it stands for the name; otherwise the first the directory lists.
bool PreferredSpelling(const std::string& hostName, const std::string& upperDosName);
// How many times a folder of the host has been listed (for a name or a search).
uint64_t FolderListings();
void CountFolderListing();
// The real name of the entry in directory that matches dosName, or "".
std::string FindHostEntry(const std::string& directory, const std::string& dosName);
// Whether path (on drive A:, upper-cased name) names the attached file itself.
bool IsAttachedFile(const char* path, const std::string& name);
bool MatchDosPattern(const std::string& pattern, const std::string& name);

// The host path of a scratch file DosCreateScratch made under the DOS name path; false
// for any other name. Forget drops one renamed or deleted.
bool ScratchHostPath(const char* path, std::string& hostPath);
void ForgetScratch(const char* path);

// The DOS error (negated) for a host errno.
int DosErrorFromErrno(int err);
// Renames the host file src over dst, durably. An existing dst keeps its permission
// bits and, where allowed, its owner and group; a dst that is a link has the file it
// points at replaced the same way (through a scratch file beside it), and stays a link.
int ReplaceHostFile(const std::string& src, const std::string& dst);

}  // namespace pc
