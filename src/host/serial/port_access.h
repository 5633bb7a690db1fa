// What a user can do about a serial device they may not open.
#pragma once
#include <string>

namespace host {

// For a device this user may not open for reading and writing: "join group dialout
// (sudo usermod -aG dialout $USER), then log in again", "log in again to be in group
// dialout", or "only its owner may open it".
std::string PermissionAdvice(const std::string& path);

}  // namespace host
