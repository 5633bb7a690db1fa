// One memory, many radios at once: a link per port, each in a child process of its own
// (its own virtual PC, as single-threaded as the program), the parent showing a line of
// progress per radio and reporting each one's outcome.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cli/memory_file.h"

namespace cli {

// The --port values with their globs expanded ('/dev/serial/by-id/*'), each device once,
// in the order given (a glob's matches sorted). A glob matching nothing is a usage error.
std::vector<std::string> ExpandPorts(const std::vector<std::string>& values);

// What one link of several did.
struct FleetResult {
  std::string value;    // the --port value
  std::string shown;    // "COM1 (/dev/ttyS0)"
  int status = 1;       // the link's exit status
  std::string outcome;  // LinkOutcome of the link: "done: wrote 111 records", "failed: ..."
  std::string out;      // what it wrote to standard output
  std::string err;      // and to standard error, progress left out
  bool imageChanged = false;
  std::string image;  // the image after the link (a send's stamp and marks)
};

// Runs run(port) for every port at the same time, each in a child process, and waits
// for them all. Progress: a line per radio on a terminal, else a line per tenth.
std::vector<FleetResult> RunAtOnce(const std::vector<std::string>& ports,
                                   const std::function<int(const std::string&)>& run);

// After a send or update at once: FILE saved once (unless a version was sent) with the
// stamp the radios took, a report per port (or --json), status 0 only when every radio
// holds the memory.
int FinishSendAtOnce(const std::vector<FleetResult>& results, const MemoryFile& file, bool version,
                     bool update, bool json);

// After verify at once: a report per port; 0 when every radio holds FILE, 1 when one
// holds something else, 2 when one could not be read.
int FinishVerifyAtOnce(const std::vector<FleetResult>& results, const MemoryFile& file, bool json);

}  // namespace cli
