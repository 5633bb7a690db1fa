// The history of every memory file: before a memory file of the data folder is
// replaced or removed, the content it had is kept as a version in .history/NAME/, a
// folder the program's own file list never shows (its name is no DOS name). Each level of
// it is opened without following links, and only regular files in it are read, written
// or removed: what else is found there is reported and left alone.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pc/content_keeper.h"
#include "pc/host.h"

namespace host {

// The hidden folder beside a memory's folder: its versions, its lock, its scratch files.
constexpr char kHistoryFolder[] = ".history";

// A version's file in the history folder is its id and ".DAT". The id is the version's
// number among the memory's versions (one more than any kept before it, so the order
// never depends on the clock) and the local date and time it was kept.
struct HistoryVersion {
  std::string id;  // N-YYYYMMDD-HHMMSS (YYYYMMDD-HHMMSS[-N] from earlier releases)
  std::string path;
  pc::LocalTime kept;
};
// The id for a number (1 and up) and a time.
std::string HistoryId(const pc::LocalTime& when, long long sequence);
// Whether text is an id, with its time and number when it is (0 for an id of an
// earlier release, which comes before every numbered one).
bool ParseHistoryId(const std::string& text, pc::LocalTime& when, long long& sequence);
// Whether the version a was kept before b.
bool HistoryIdBefore(const std::string& a, const std::string& b);

class MemoryHistory : public pc::ContentKeeper {
 public:
  using Clock = std::function<pc::LocalTime()>;
  using Report = std::function<void(const std::string& message)>;
  // What is replacing a memory now ("set 7 --label GATE", "F3 receive"), asked at each
  // version kept and noted beside it (host/safety/version_note.h).
  using Reason = std::function<std::string()>;
  static constexpr size_t kVersionsKept = 50;

  MemoryHistory(std::string dataDir, Clock now, Report report);

  // Keeps the file's content when it is a memory file (NAME.DAT of 2886 bytes); false
  // when it is none or could not be kept.
  bool Replacing(const std::string& hostPath) override;
  void KeptAside(const std::string& hostPath, const std::string& copy) override;
  // Keeps content as the newest version of the memory name (any case, ".DAT" or not),
  // unless it equals the newest already kept. False, after reporting why, when it
  // could not be kept.
  bool Keep(const std::string& name, const std::string& content);
  // nullptr: versions are kept without a note.
  void SetReason(Reason reason) { reason_ = std::move(reason); }
  // What replaced the version's content, as noted when it was kept; "" when not noted.
  std::string ReplacedBy(const std::string& name, const std::string& id) const;

  // Oldest first. Entries that are no regular file (a link, a FIFO) are reported and
  // left out.
  std::vector<HistoryVersion> Versions(const std::string& name) const;
  // Every memory that has versions, sorted.
  std::vector<std::string> Names() const;
  bool Read(const std::string& name, const std::string& id, std::string& content) const;
  std::string Folder(const std::string& name) const;

 private:
  // Reports a message once in the life of the history.
  void Tell(const std::string& message) const;
  // The versions in the open folder, oldest first; highest gets the greatest number
  // among them. What is no version of ours (another length, not a regular file) is left
  // out of both.
  std::vector<HistoryVersion> List(int folder, const std::string& memory, long long& highest) const;

  std::string dataDir_;
  Clock now_;
  Report report_;
  Reason reason_;
  mutable std::set<std::string> reported_;
};

// The memory name a file or typed name stands for: upper case, without ".DAT".
std::string MemoryName(const std::string& name);

}  // namespace host
