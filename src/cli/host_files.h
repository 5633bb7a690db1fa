// Files of this machine that are no memory: the CSV read by import and written by
// export ("-" is standard input or output).
#pragma once
#include <string>

namespace cli {

// The whole file; a Failure when it cannot be read or is larger than a channel list
// could ever be, and at a signal while it waits for a pipe or a terminal.
std::string ReadHostFile(const std::string& path);

// Replaces the file's content: written beside it under a temporary name and renamed
// over it, so a full disk or a signal leaves the old file whole; a link is followed and
// the old file's mode kept. A device or pipe is written straight. A Failure when it
// cannot be written, is a file without write permission, or is a memory file (NAME.DAT
// of 2886 bytes), which CSV would destroy. A wait for a FIFO's other end ends at a signal.
void WriteHostFile(const std::string& path, const std::string& text);

}  // namespace cli
