// Shared between the DOS service files; not for the program.
#pragma once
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
// The real name of the entry in directory that matches dosName, or "".
std::string FindHostEntry(const std::string& directory, const std::string& dosName);
// Whether path (on drive A:, upper-cased name) names the attached file itself.
bool IsAttachedFile(const char* path, const std::string& name);
bool MatchDosPattern(const std::string& pattern, const std::string& name);

}  // namespace pc
