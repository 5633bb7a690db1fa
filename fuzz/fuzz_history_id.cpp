// Any name found in a memory's history folder: it is a version's id or not, and an id
// read back is written the same way again; the order of ids is a strict order. Then the
// names become files of a history folder beside versions kept there: what is no version
// of ours never changes the numbering of the next one, which is always the newest.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/safety/memory_history.h"

namespace {
char made[] = "/tmp/zqfuzzhistXXXXXX";

std::string Folder() {
  static const bool once = [] {
    if (!::mkdtemp(made)) std::abort();
    std::atexit([] { std::filesystem::remove_all(made); });
    return true;
  }();
  (void)once;
  return made;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return -1;
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    names.push_back(
        input.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const std::string& name : names) {
    pc::LocalTime when;
    long long sequence = -1;
    if (host::ParseHistoryId(name, when, sequence)) {
      if (sequence < 0) std::abort();
      if (sequence > 0 && host::HistoryId(when, sequence) != name) std::abort();
      if (host::HistoryIdBefore(name, name)) std::abort();
    }
  }
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      if (host::HistoryIdBefore(a, b) && host::HistoryIdBefore(b, a)) std::abort();
    }
  }

  std::string dir = Folder();
  std::filesystem::remove_all(dir + "/.history");
  std::filesystem::create_directories(dir + "/.history/AIR");
  const std::string memory(2886, 'M');
  for (size_t i = 0; i < names.size() && i < 16; ++i) {
    const std::string& n = names[i];
    if (n.empty() || n.size() > 100 || n.find('/') != std::string::npos || n == "." || n == "..") {
      continue;
    }
    // Every other name a version's size, the rest of another length.
    std::ofstream(dir + "/.history/AIR/" + n + ".DAT", std::ios::binary)
        << (i % 2 ? memory : std::string("short"));
  }
  pc::LocalTime now;
  host::MemoryHistory history(
      dir, [now] { return now; }, nullptr);
  std::string content(2886, char('A' + size % 26));
  if (!history.Keep("AIR", content)) return 0;
  std::vector<host::HistoryVersion> versions = history.Versions("AIR");
  if (versions.empty() || versions.size() > host::MemoryHistory::kVersionsKept) std::abort();
  // The content kept (or found newest already) is the newest version.
  std::string newest;
  if (!history.Read("AIR", versions.back().id, newest) || newest != content) std::abort();
  return 0;
}
