#include "host/files/data_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace host {

namespace {
// The path as it may be shown on a terminal: control characters become '?'.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}
}  // namespace

std::string DataDirPath(const std::string& given) {
  struct stat st;
  if (given.empty() || ::stat(given.c_str(), &st) == 0) return given;
  // The system resolves ".." in the folder it names, so /x/../dir is no path while /x
  // is missing; the folder meant is /dir, as the shell's cd takes it.
  std::string normal = std::filesystem::path(given).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? "." : normal;
}

namespace {
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string MakeDataDir(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The folders made outlive a power cut only once the folder holding each is flushed.
  fs::path missing = fs::path(path).lexically_normal();
  if (!missing.has_filename()) missing = missing.parent_path();
  std::vector<fs::path> made;
  for (fs::path p = missing; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
    made.push_back(p);
    if (p == p.parent_path()) break;
  }
  fs::create_directories(path, error);
  for (const fs::path& p : made) SyncFolder(p.parent_path());
  if (!error && !fs::is_directory(path, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error) return "";
  return "cannot create the data folder " + Printable(path) + ": " + error.message();
}

}  // namespace host
