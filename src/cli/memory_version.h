// Versions of a memory as operands: FILE@VERSION names a version kept in the history of
// FILE (the current memory for "@VERSION"); VERSION is its id as 'history' lists it, or
// its number there (1 the newest).
#pragma once
#include <string>

#include "cli/memory_file.h"
#include "host/safety/memory_history.h"

namespace cli {

// The history of the data folder; a Failure when none is kept.
host::MemoryHistory& History();
// The file's memory name as the history keeps it: in UTF-8, as on disk; for a file given
// by its path, its name there.
std::string HistoryName(const MemoryFile& file);

// Splits "FILE@VERSION"; false (version empty) for a plain FILE.
bool SplitVersion(const std::string& operand, std::string& file, std::string& version);

// The id of a version of the file: a Failure when there is no such version. A file
// outside the data folder has no history.
std::string FindVersion(const MemoryFile& file, const std::string& version);

// Loads the version's content into MemoryImage, as LoadMemory loads a file.
void LoadVersion(const MemoryFile& file, const std::string& id);

// Loads FILE or FILE@VERSION into MemoryImage; returns the file, with its shown name
// telling the version.
MemoryFile LoadMemoryOrVersion(const std::string& operand);

// Channels of an image (2886 bytes) that hold a frequency.
int ChannelsInUse(const uint8_t* image);

}  // namespace cli
