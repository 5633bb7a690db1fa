// receive, send and update: the program's own transfers (F3, F9, F5) on the same virtual
// PC, with progress on standard error and the program's messages in words.
#pragma once
#include "cli/subcommand.h"

namespace cli {

enum class Transfer { Receive, Send, Update };

int RunTransfer(Invocation& call, Transfer kind);

}  // namespace cli
