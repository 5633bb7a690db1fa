#include "host/files/data_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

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

std::string MakeDataDir(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(path, error);
  if (!error && !fs::is_directory(path, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error) return "";
  return "cannot create the data folder " + Printable(path) + ": " + error.message();
}

}  // namespace host
