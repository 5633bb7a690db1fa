// Any channel list a user may type: it is read as records 0..99, each once, in the order
// given, or refused as a usage mistake; never anything else. What is read, written back
// as the messages write it, reads back as the same channels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/channel_list.h"
#include "cli/subcommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<int> records;
  try {
    records = cli::ParseChannels(text);
  } catch (const cli::UsageError&) {
    return 0;
  }
  if (records.empty()) std::abort();
  std::vector<int> sorted = records;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) std::abort();
  if (sorted.front() < 0 || sorted.back() > 99) std::abort();
  std::string shown = cli::ChannelsText(records);
  std::string list = shown.substr(shown.find(' ') + 1);
  list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
  std::vector<int> again = cli::ParseChannels(list);
  if (again != sorted) std::abort();
  return 0;
}
