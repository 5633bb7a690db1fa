// receive, send, update and verify: the program's own transfers (F3, F9, F5) and its
// read back on the same virtual PC, with progress on standard error and the program's
// messages in words.
#pragma once
#include <optional>
#include <string>

#include "cli/memory_file.h"
#include "cli/subcommand.h"
#include "cli/transfer_progress.h"

namespace cli {

enum class Transfer { Receive, Send, Update };

int RunTransfer(Invocation& call, Transfer kind);

constexpr int KEY_RECEIVE = 61, KEY_UPDATE = 63, KEY_SEND = 67;

struct Port {
  std::string name;    // "COM1"
  std::string device;  // a path given with --port, else ""
  std::string shown;   // "COM1 (/dev/ttyS0)"
  std::string path;    // the device the port stands for
  int index = 0;
  std::string speed;  // "1200 baud (from /data/ZQ5270.CFG)"
};

// What became of the last link, in a few words for the report of several: "done: wrote
// 111 records", "failed: no answer", "failed: busy: in use by zq5270 (pid 12)".
extern std::string LinkOutcome;

// The port of the configuration, or the one --port names.
Port ChoosePort(const std::optional<std::string>& option);
// The configuration's speed, or the one --baud names, for this run; says which.
std::string ChooseSpeed(const std::optional<std::string>& option);

// The image is saved after a send whatever its outcome, as the program does at exit:
// its stamp and marks say what the radio now holds. False (and said) when it could not.
bool SaveQuietly(const MemoryFile& file);

// The transfer's outcome as the last line of the link's trace ($ZQ5270_TRACE): "what done,
// detail" or "what failed, detail: the program's message".
void TraceTransfer(const std::string& what, bool ok, const std::string& detail);

// The program's message on the message row, and what to do about it; returns 1.
int FailLink(const Port& port);

// Reads back the records noted for it (zq::VerifyMemory), with progress. False when the
// link failed (said). A signal gives the port back, says so with afterSignal, and goes on.
bool ReadBackRecords(TransferHost& progress, int key, const Port& port,
                     const std::string& afterSignal);

// Reads every record until two reads agree (zq::ReadAgreed), with progress. False when
// it failed: said, with `afterFail` (what became of the file). A noisy line that only
// cost repeated reads is said too.
// which: only the records marked there (all when null).
bool ReadAgreedRecords(TransferHost& progress, int key, const Port& port,
                       const std::string& afterFail, const uint8_t* which = nullptr);

}  // namespace cli
