// send --dry-run and update --dry-run: exactly what would be written, and nothing
// written. An update reads the radio's header to know whether its stamp is FILE's (then
// only the records marked changed go) or not (then all 111 do).
#pragma once
#include <string>
#include <vector>

#include "cli/memory_file.h"
#include "cli/transfer.h"

namespace cli {

// For every port (one, the configured, when ports is empty): what would be written.
// Status 0, or 1 when an update could not read a radio's header.
int DryRunSend(bool update, const MemoryFile& file, const std::vector<std::string>& ports,
               const Port& first, bool backup, bool json);

}  // namespace cli
