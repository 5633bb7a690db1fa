#include "host/files/data_dir.h"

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
