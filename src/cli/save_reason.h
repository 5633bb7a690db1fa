// What a subcommand's save tells the history of the memory it replaces: the command as
// typed, without the operand naming that memory ("set 24,25 --lockout yes", "import
// repeaters.csv", "send (new stamp)"), or the subcommand's own words for it.
#pragma once
#include <string>
#include <vector>

#include "cli/memory_file.h"
#include "cli/subcommand.h"

namespace cli {

// For as long as it lives, every version the history keeps is noted with what the
// invocation does; afterwards nothing is noted.
class SaveReasons {
 public:
  explicit SaveReasons(const Invocation& call);
  ~SaveReasons();
  SaveReasons(const SaveReasons&) = delete;
  SaveReasons& operator=(const SaveReasons&) = delete;
};

// The memory about to be saved, so that the words naming it are left out.
void SavingMemory(const MemoryFile& file);
// The subcommand's own description of its change, instead of its words ("restore ID").
void ReplacedBy(const std::string& text);

// The description of the save now under way.
std::string SaveReason();

// A command line as a shell reads it back: the words after the command, each quoted
// when it holds more than plain characters.
std::string ShellWords(const std::string& command, const std::vector<std::string>& words);

}  // namespace cli
