// The FILE operand: a memory name in the data folder, a path to a memory file, or the
// program's current memory; and loading and saving it through the system.
#pragma once
#include <string>

#include "memory/memory_image.h"

namespace cli {

struct MemoryFile {
  std::string dosPath;   // as the system opens it: C:\FIELD.DAT, or A:\MEMORY.DAT for a path
  std::string hostPath;  // where it is on this machine (empty: not there yet)
  std::string shown;     // for messages: the host path, printable
  char name[8] = {};     // in the code page, as the listing heads it; zero bytes after a
                         // short name
  bool byPath = false;
  std::string operand;  // as given ("" for the current memory)
};

// "" means the current memory of the configuration. A memory name (up to 8 characters
// of a DOS name, no dot) is a file of the data folder; anything with a '/' or ending
// in .dat is a path. A name that is neither is a usage error.
MemoryFile ResolveMemory(const std::string& operand);

// Makes the system's current memory this file (ProgramPath and the configuration's
// FileName), so that MakeDatPath, LoadImage and SaveImageIfChanged work on it.
void SelectMemory(const MemoryFile& file);

// Whether the file is there at all (it may still be no memory file).
bool MemoryExists(const MemoryFile& file);

// Loads it into MemoryImage through the system; a missing file, one that cannot be read
// or one of the wrong size is a Failure and leaves the image as it was.
void LoadMemory(const MemoryFile& file);

// A Failure unless the file can take a memory: missing, empty or a memory file already
// (what a receive checks before it begins, so no transfer is wasted on it).
void RefuseNonMemory(const MemoryFile& file);

// Holds the memory for the rest of the subcommand, so that no zq5270 takes it up
// meanwhile; a Failure, naming the holder, when another program has it open.
void HoldMemory(const MemoryFile& file);

// Writes MemoryImage into it through the system's save, holding it first; a Failure when
// another program has it open or it was not saved.
void SaveMemory(const MemoryFile& file);

// The whole image, for keeping one memory while another is loaded.
struct Snapshot {
  zq::MemoryRecord records[zq::RECORD_COUNT];
};
Snapshot TakeSnapshot();

}  // namespace cli
