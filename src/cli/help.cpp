#include "cli/help.h"

#include <algorithm>
#include <cctype>

#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Usage(const Subcommand& c) {
  std::string operands = *c.synopsis ? std::string(" ") + c.synopsis : "";
  return std::string("Usage: ") + kProgramName + " " + c.name + operands + "\n";
}

}  // namespace

void PrintHelp() {
  std::string text = std::string("Usage: ") + kProgramName + " SUBCOMMAND [ARGUMENTS]\n" +
                     "Works on the memories of zq5270 from the command line.\n\nSubcommands:\n";
  size_t width = 0;
  for (const Subcommand& c : Subcommands()) width = std::max(width, std::string(c.name).size());
  for (const Subcommand& c : Subcommands()) {
    text += "  " + Padded(c.name, width) + "  " + c.summary + "\n";
  }
  text += std::string(
      "\nFILE is a memory name (FIELD means FIELD.DAT in the data folder, $ZQ5270_DIR or\n"
      "the current folder) or a path to a memory file (anything with a '/' or ending in\n"
      ".dat); without it, the current memory of the program's configuration.\n\n"
      "Options:\n"
      "  --help     show this help, or a subcommand's with SUBCOMMAND --help\n"
      "  --version  show the version\n\n"
      "Exit status: 0 done, 1 the work failed, 2 wrong usage (diff, verify: 0 same,\n"
      "1 different, 2 trouble).\n");
  WriteOut(text);
}

void PrintSubcommandHelp(const Subcommand& c) {
  std::string summary = c.summary;
  if (!summary.empty()) summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
  WriteOut(Usage(c) + summary + ".\n\n" + c.details);
}

}  // namespace cli
