// A memory operand as the subcommands that read one take it, FILE or FILE@VERSION, and
// the memory an editing subcommand changes.
#pragma once
#include <string>

#include "cli/memory_file.h"

namespace cli {

struct ReadMemory {
  MemoryFile file;       // shown with "@ID" when a version was read
  bool version = false;  // the content is a version kept in file's history
};

// Loads FILE, or FILE@VERSION, into MemoryImage. A file that exists under the whole
// operand, '@' and all, is that file; so is one whose '@' is followed by a '/'.
ReadMemory LoadOperand(const std::string& operand);

// The memory a subcommand writes: a Failure when the operand names a version, which is
// only read.
MemoryFile ResolveForWriting(const std::string& operand);

// Loads the memory an edit is made in: it must be there (a version is only read; a new
// memory comes from import or receive).
MemoryFile LoadForEditing(const std::string& operand);

}  // namespace cli
