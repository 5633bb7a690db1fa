/*
 * Words the advice for a serial device from its group, its mode bits and the user's entry in the
 * group database.
 */
#include "host/serial/port_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace host {

namespace {

// Returns a copy, since a later getgrgid may overwrite the record; a group without a name shows as
// its number.
std::string GroupName(gid_t gid) {
  if (const group* g = getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

// Whether the user is listed in the group although this session does not have it yet.
bool ListedIn(gid_t gid) {
  const passwd* pw = getpwuid(getuid());
  const group* g = getgrgid(gid);
  if (!pw || !g) return false;
  for (char** m = g->gr_mem; *m; ++m) {
    if (std::strcmp(*m, pw->pw_name) == 0) return true;
  }
  return false;
}

}  // namespace

std::string PermissionAdvice(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "it cannot be looked at";
  std::string group = GroupName(st.st_gid);
  // Both group bits are needed: mode 0640 leaves 040, so joining the group would not help.
  if ((st.st_mode & 060) != 060) return "only its owner may open it";
  if (ListedIn(st.st_gid)) return "log in again to be in group " + group;
  return "join group " + group + " (sudo usermod -aG " + group + " $USER), then log in again";
}

}  // namespace host
