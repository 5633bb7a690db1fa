// update [--verify] [FILE]: F5 from the shell.
#include "cli/transfer.h"

namespace cli {

int UpdateCommand(Invocation& call) { return RunTransfer(call, Transfer::Update); }

}  // namespace cli
