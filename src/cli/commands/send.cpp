// send [--verify] [FILE]: F9 from the shell.
#include "cli/transfer.h"

namespace cli {

int SendCommand(Invocation& call) { return RunTransfer(call, Transfer::Send); }

}  // namespace cli
