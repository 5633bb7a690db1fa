#include "cli/memory_version.h"

#include <cstring>

#include "cli/messages.h"
#include "cli/subcommand.h"
#include "host/safety/safety_net.h"
#include "memory/memory_image.h"
#include "pc/content_keeper.h"
#include "pc/dos.h"

namespace cli {

host::MemoryHistory& History() {
  host::SafetyNet* safety = host::BoundSafetyNet();
  if (!safety) throw Failure{"history", "no history is kept here"};
  return safety->history();
}

std::string HistoryName(const MemoryFile& file) {
  if (file.byPath) return host::MemoryName(file.hostPath);
  // An 8-character name fills the array with no zero byte after it, so the length is bounded.
  return pc::DosTextToUtf8(std::string(file.name, strnlen(file.name, 8)));
}

bool SplitVersion(const std::string& operand, std::string& file, std::string& version) {
  size_t at = operand.rfind('@');
  if (at == std::string::npos) {
    file = operand;
    version.clear();
    return false;
  }
  file = operand.substr(0, at);
  version = operand.substr(at + 1);
  // "FIELD@" is refused, while "@3" passes with an empty file part.
  if (version.empty()) throw UsageError{"'" + Printable(operand) + "' names no version"};
  return true;
}

std::string FindVersion(const MemoryFile& file, const std::string& version) {
  if (file.byPath && !pc::InDataFolder(file.hostPath)) {
    throw Failure{file.shown,
                  "a file outside the data folder has no history; the history is "
                  "kept for the memories of the data folder"};
  }
  std::string name = HistoryName(file);
  std::vector<host::HistoryVersion> versions = History().Versions(name);
  bool number = !version.empty() && version.size() <= 3 &&
                version.find_first_not_of("0123456789") == std::string::npos;
  if (number) {
    size_t n = std::stoul(version);
    if (n >= 1 && n <= versions.size()) return versions[versions.size() - n].id;
  } else {
    for (const host::HistoryVersion& v : versions) {
      if (v.id == version) return v.id;
    }
  }
  std::string kept = versions.size() == 1 ? "1 is" : std::to_string(versions.size()) + " are";
  throw Failure{file.shown, "no version '" + Printable(version) + "' is kept (" + kept +
                                ": 'zq5270-cli history " + Printable(name) + "' lists them)"};
}

void LoadVersion(const MemoryFile& file, const std::string& id) {
  std::string content;
  std::string name = HistoryName(file);
  // The size is checked before the copy, so a failed read leaves the image as it was.
  if (!History().Read(name, id, content) || content.size() != size_t(zq::IMAGE_SIZE)) {
    throw Failure{file.shown + "@" + id, "the version cannot be read"};
  }
  std::memcpy(zq::ImageBytes(), content.data(), content.size());
  zq::ImageChanged = 0;
}

MemoryFile LoadMemoryOrVersion(const std::string& operand) {
  std::string name, version;
  if (!SplitVersion(operand, name, version)) {
    MemoryFile file = ResolveMemory(name);
    LoadMemory(file);
    return file;
  }
  MemoryFile file = ResolveMemory(name);
  std::string id = FindVersion(file, version);
  LoadVersion(file, id);
  // Added after loading, because LoadVersion puts the id into its own message. The paths still
  // name the memory file itself.
  file.shown += "@" + id;
  return file;
}

namespace {
constexpr int kRecord = 26;
}  // namespace

int ChannelsInUse(const uint8_t* image) {
  int n = 0;
  for (int r = 0; r < 100; ++r) n += (image[r * kRecord] & zq::FLAG_HAS_FREQ) != 0;
  return n;
}

}  // namespace cli
