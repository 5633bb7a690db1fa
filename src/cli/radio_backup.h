// send --backup and update --backup: what the radio holds is read whole and kept as a
// version in FILE's history before a byte is written over it, so channels programmed at
// the radio's keys since the last receive can be restored and sent back.
#pragma once
#include <string>

#include "cli/memory_file.h"
#include "cli/transfer.h"

namespace cli {

// The label of the kept version: "radio's content before send on COM1 (/dev/ttyS0)".
std::string BackupLabel(const std::string& command, const Port& port);

// Reads the radio's 111 records and keeps them in file's history, leaving the image as it
// was. False (said, with the reason and that nothing was written) when the radio could
// not be read or its content not kept: the send must not begin.
bool BackUpRadio(TransferHost& progress, const MemoryFile& file, const Port& port,
                 const std::string& command);

}  // namespace cli
