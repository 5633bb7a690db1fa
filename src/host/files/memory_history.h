// The history of every memory file: before a memory file of the data folder is
// replaced or removed, the content it had is kept as a version in .history/NAME/, a
// folder the program's own file list never shows (its name is no DOS name).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pc/content_keeper.h"
#include "pc/host.h"

namespace host {

// A version's file in the history folder is its id and ".DAT"; the id is the date and
// time it was kept, with "-N" added for a further version within the same second.
struct HistoryVersion {
  std::string id;  // YYYYMMDD-HHMMSS[-N]
  std::string path;
};
// The id for a time and a sequence number (1 for the first of its second).
std::string HistoryId(const pc::LocalTime& when, int sequence);
// Whether text is an id, with its time and sequence when it is.
bool ParseHistoryId(const std::string& text, pc::LocalTime& when, int& sequence);

class MemoryHistory : public pc::ContentKeeper {
 public:
  using Clock = std::function<pc::LocalTime()>;
  using Report = std::function<void(const std::string& message)>;
  static constexpr size_t kVersionsKept = 50;

  MemoryHistory(std::string dataDir, Clock now, Report report);

  // Keeps the file's content when it is a memory file (NAME.DAT of 2886 bytes).
  void Replacing(const std::string& hostPath) override;
  // Keeps content as the newest version of the memory name (any case, ".DAT" or not),
  // unless it equals the newest already kept. False, after reporting why, when it
  // could not be kept.
  bool Keep(const std::string& name, const std::string& content);

  // Oldest first.
  std::vector<HistoryVersion> Versions(const std::string& name) const;
  // Every memory that has versions, sorted.
  std::vector<std::string> Names() const;
  bool Read(const std::string& name, const std::string& id, std::string& content) const;
  std::string Folder(const std::string& name) const;

 private:
  std::string dataDir_;
  Clock now_;
  Report report_;
};

// The memory name a file or typed name stands for: upper case, without ".DAT".
std::string MemoryName(const std::string& name);

}  // namespace host
