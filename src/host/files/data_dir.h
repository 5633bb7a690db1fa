// The data folder (drive C:), made when it is missing.
#pragma once
#include <string>

namespace host {

// Creates the folder at path, parents included, unless it is there. Returns "" when the
// folder exists afterwards, else a message naming the path (printable) and the reason.
std::string MakeDataDir(const std::string& path);

}  // namespace host
