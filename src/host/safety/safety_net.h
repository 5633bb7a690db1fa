// The promise that a memory is never lost, in one place: the history that keeps what
// every save replaces, the lock that keeps two programs from changing a memory at once,
// and the recovery copies kept where no other user can reach them. The DOS layer calls
// it before a memory file loses its content and to hold the file the program works on;
// the companion asks it what became of what it replaced.
//
//   FOLDER/.history/NAME/   versions (N-YYYYMMDD-HHMMSS.DAT), .lock, scratch files
//   $XDG_STATE_HOME/zq5270/ recovery copies (by default ~/.local/state/zq5270, 0700)
#pragma once
#include <set>
#include <string>

#include "host/safety/memory_history.h"
#include "host/safety/memory_locks.h"
#include "pc/content_keeper.h"
#include "pc/file_sharing.h"

namespace host {

// The private folder for recovery copies: $XDG_STATE_HOME/zq5270 when that is an
// absolute path, else ~/.local/state/zq5270.
std::string StateFolder();
// Makes it (and its parents) when missing, 0700; "" or why it cannot be used (a link, a
// folder of another user or one others may write).
std::string MakeStateFolder(const std::string& folder);

class SafetyNet : public pc::ContentKeeper, public pc::FileSharing {
 public:
  struct Options {
    std::string dataDir;
    std::string program;      // the name the lock gives its holder
    std::string stateFolder;  // for the copies the history cannot take
    MemoryHistory::Clock now;
    MemoryHistory::Report report;
    // The full-screen program cannot refuse its user: a memory it cannot lock is said
    // (once) through report instead.
    bool reportUnlockable = false;
  };
  explicit SafetyNet(Options options);

  // What a memory file held is kept in its history or, when that cannot be, in a copy
  // in the state folder; false when neither could take it.
  bool Replacing(const std::string& hostPath) override;
  bool MayLose(const std::string& hostPath) override;
  void KeptAside(const std::string& hostPath, const std::string& copy) override;
  // A memory file's scratch files go in its hidden folder (its stale ones removed first);
  // any other file, or one whose hidden folder cannot be had, keeps its own beside it.
  int CreateScratch(const std::string& target, std::string& scratch) override;

  pc::Holding Hold(const std::string& hostPath) override;
  void Release() override;

  bool LastKept(const std::string& hostPath, std::string& copy) const override;

  MemoryHistory& history() { return history_; }

  // Binds it as the DOS layer's keeper and file sharing for its life.
  void Bind();
  ~SafetyNet() override;

 private:
  bool CopyAside(const std::string& name, const std::string& content, std::string& copy);
  // Reports a message once in the life of the net.
  void Tell(const std::string& message);

  Options options_;
  MemoryHistory history_;
  MemoryLocks locks_;
  std::string lastPath_, lastWhere_;  // where the content last replaced went ("": history)
  bool kept_ = false;
  std::set<std::string> told_;
  bool bound_ = false;
};

// The safety net bound now, or nullptr.
SafetyNet* BoundSafetyNet();

}  // namespace host
