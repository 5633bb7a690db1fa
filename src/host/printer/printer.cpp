// Chooses the printer binding from $ZQ5270_PRINTER.
#include "host/printer/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/printer/printer_command.h"
#include "host/printer/printer_file.h"

namespace host {

namespace {
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  // An ending colon leaves start equal to the size, so <= gives its empty entry a turn: "/bin:"
  // tries /bin, then the current directory at start 5, and stops at 6.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st;
    // A directory can pass X_OK too, so only a regular file counts.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}
}  // namespace

std::unique_ptr<Printer> MakePrinter(const char* setting) {
  if (setting == nullptr || *setting == 0) {
    if (OnPath("lp")) return std::make_unique<CommandPrinter>("lp");
    return nullptr;
  }
  if (setting[0] == '|') {
    std::string command = setting + 1;
    // A bar with only blanks after it names no command, so there is no printer.
    if (command.find_first_not_of(" \t") == std::string::npos) return nullptr;
    return std::make_unique<CommandPrinter>(command);
  }
  // Nothing is opened yet: the first Init or Write does that and answers not ready on failure.
  return std::make_unique<FilePrinter>(setting);
}

}  // namespace host
