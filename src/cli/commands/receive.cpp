// receive [FILE]: F3 from the shell.
#include "cli/transfer.h"

namespace cli {

int ReceiveCommand(Invocation& call) { return RunTransfer(call, Transfer::Receive); }

}  // namespace cli
