// history [--json] [FILE]: the versions kept of a memory, newest first, each with what
// replaced it and how much of it differs from the memory now.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/args.h"
#include "cli/differences.h"
#include "cli/json.h"
#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "memory/memory_image.h"
#include "pc/content_keeper.h"

namespace cli {

namespace {
Snapshot SnapshotOf(const std::string& content) {
  Snapshot s{};
  std::memcpy(s.records, content.data(), std::min(content.size(), sizeof s.records));
  return s;
}

// The lines diff prints between them: one per channel, bank label, bank enable, the
// priority and the stamp.
int LinesDifferent(const std::string& a, const std::string& b) {
  std::string text = DifferencesText(Differences(SnapshotOf(a), SnapshotOf(b)));
  return int(std::count(text.begin(), text.end(), '\n'));
}
}  // namespace

int HistoryCommand(Invocation& call) {
  ArgList args(call);
  bool json = args.Flag("--json");
  std::vector<std::string> operands = args.Operands(0, 1);
  MemoryFile file = ResolveMemory(operands.empty() ? "" : operands[0]);
  if (file.byPath && !pc::InDataFolder(file.hostPath)) FindVersion(file, "1");  // a Failure
  std::string name = HistoryName(file);
  std::vector<host::HistoryVersion> versions = History().Versions(name);
  bool present = MemoryExists(file);
  std::string current;
  if (present) {
    LoadMemory(file);
    current.assign(reinterpret_cast<const char*>(zq::ImageBytes()), zq::IMAGE_SIZE);
  }
  std::vector<std::string> items;
  std::string text =
      "  #  VERSION                 KEPT                 CHANNELS  DIFFERENT  REPLACED BY\n";
  for (size_t i = versions.size(); i-- > 0;) {
    std::string content;
    if (!History().Read(name, versions[i].id, content)) continue;
    const pc::LocalTime& t = versions[i].kept;
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    std::string different = present ? std::to_string(LinesDifferent(content, current)) : "-";
    std::string replacedBy = Printable(History().ReplacedBy(name, versions[i].id));
    char line[120];
    std::snprintf(line, sizeof line, "%3zu  %-22s  %04d-%02d-%02d %02d:%02d:%02d  %8d  %9s",
                  versions.size() - i, versions[i].id.c_str(), t.year, t.month, t.day, t.hour,
                  t.minute, t.second, ChannelsInUse(bytes), different.c_str());
    text += line + std::string(replacedBy.empty() ? "" : "  " + replacedBy) + "\n";
    std::snprintf(line, sizeof line, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    items.push_back(
        JsonObject({{"number", std::to_string(versions.size() - i)},
                    {"id", JsonString(versions[i].id)},
                    {"kept", JsonString(line)},
                    {"channels", std::to_string(ChannelsInUse(bytes))},
                    {"different", present ? different : "null"},
                    {"replaced_by", replacedBy.empty() ? "null" : JsonString(replacedBy)}}));
  }
  if (json) {
    WriteOut(JsonDocument({{"memory", JsonString(name)},
                           {"present", JsonBool(present)},
                           {"versions", JsonArray(items)}}));
    return 0;
  }
  if (versions.empty()) {
    Note("no versions of " + Printable(name) + " are kept");
    return 0;
  }
  WriteOut(text);
  if (!present) {
    Note(file.shown + " is not there now; 'zq5270-cli restore " + Printable(name) +
         " 1' brings back the newest version");
  }
  return 0;
}

}  // namespace cli
