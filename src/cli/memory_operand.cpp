#include "cli/memory_operand.h"

#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
// The operand names a file that is there as it stands.
bool IsExistingFile(const std::string& operand) {
  try {
    return MemoryExists(ResolveMemory(operand));
  } catch (const UsageError&) {
    return false;  // no memory name with its '@': the part before it is
  }
}

// Only the last '@' counts: "a@b/c.dat" is a path because a '/' follows it.
bool NamesVersion(const std::string& operand) {
  size_t at = operand.rfind('@');
  return at != std::string::npos && operand.find('/', at) == std::string::npos &&
         !IsExistingFile(operand);
}
}  // namespace

ReadMemory LoadOperand(const std::string& operand) {
  ReadMemory read;
  if (NamesVersion(operand)) {
    read.file = LoadMemoryOrVersion(operand);
    read.version = true;
  } else {
    read.file = ResolveMemory(operand);
    LoadMemory(read.file);
  }
  return read;
}

MemoryFile ResolveForWriting(const std::string& operand) {
  if (NamesVersion(operand)) {
    throw Failure{Printable(operand),
                  "a version is only read; change the memory itself "
                  "('zq5270-cli restore' brings a version back)"};
  }
  return ResolveMemory(operand);
}

MemoryFile LoadForEditing(const std::string& operand) {
  MemoryFile file = ResolveForWriting(operand);
  if (!MemoryExists(file)) {
    throw Failure{file.shown, "no such memory ('zq5270-cli import' or 'receive' begins a new one)"};
  }
  // Read, changed and written under the lock: a writer in between would be saved over.
  HoldMemory(file);
  LoadMemory(file);
  return file;
}

}  // namespace cli
