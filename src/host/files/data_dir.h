// The data folder (drive C:), made when it is missing.
#pragma once
#include <string>

namespace host {

// The data folder as given, or, when that path cannot be followed as it stands (a ".."
// after a folder that is missing), the folder it names with the ".." taken away.
std::string DataDirPath(const std::string& given);

// Creates the folder at path, parents included, unless it is there. Returns "" when the
// folder exists afterwards, else a message naming the path (printable) and the reason.
std::string MakeDataDir(const std::string& path);

}  // namespace host
