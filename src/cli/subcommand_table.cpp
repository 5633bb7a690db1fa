// Every subcommand of the companion, one row each; --help is printed from this table.
#include "cli/subcommand.h"

namespace cli {

int ListCommand(Invocation& call);
int ShowCommand(Invocation& call);
int DiffCommand(Invocation& call);
int ExportCommand(Invocation& call);
int ImportCommand(Invocation& call);
int PortsCommand(Invocation& call);

// The FILE operand, in the help of every subcommand that takes one.
#define FILE_OPERAND                                                          \
  "  FILE  a memory name (FIELD is FIELD.DAT in the data folder) or a path\n" \
  "        to a memory file; without it, the program's current memory\n"

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"list", ListCommand, "[FILE]", "print the listing of a memory as F8 prints it",
       FILE_OPERAND "\nLines end in LF and the pages are parted by a form feed, for lp or less.\n"},
      {"show", ShowCommand, "[FILE]", "show the channels and banks of a memory as a table",
       FILE_OPERAND},
      {"diff", DiffCommand, "A B", "say what differs between two memories",
       "  A, B  memory names or paths, as FILE elsewhere\n\n"
       "One line per differing channel, bank label, bank enable, priority or stamp,\n"
       "old -> new. Exit status 0 when they are the same, 1 when they differ, 2 on\n"
       "trouble.\n"},
      {"export", ExportCommand, "[FILE] [-o OUT.csv]", "write the channels as CSV",
       FILE_OPERAND
       "  -o, --output OUT.csv  write into OUT.csv instead of standard output\n\n"
       "The CSV is what the generic CSV driver of common radio-programming tools\n"
       "reads, with the columns Bank, BankLabel, BankEnabled, Secure, Priority after.\n"},
      {"import", ImportCommand, "IN.csv [FILE] [--at N] [--skip-bad] [--dry-run]",
       "read channels from CSV into a memory",
       "  IN.csv  the channel list ('-' is standard input); Location and Frequency\n"
       "          are needed, Name, Skip and our own columns are used when there\n" FILE_OPERAND
       "        (a memory that does not exist yet starts empty)\n\n"
       "  --at N      place the rows in file order from channel N (1-100) on\n"
       "  --skip-bad  write the good rows even when some are refused\n"
       "  --dry-run   check and report, write nothing\n\n"
       "Frequencies are taken as the editor takes a typed one: outside the bands\n"
       "refused, off the band's step rounded. Names longer than 16 characters are\n"
       "cut; a character the radio cannot hold refuses the row. Refused rows are\n"
       "listed as LINE N: reason, and then nothing is written (status 1). Imported\n"
       "channels are marked changed, so an update sends exactly them; channels the\n"
       "CSV does not name are kept.\n"},
      {"ports", PortsCommand, "", "list the serial devices a radio cable could be on",
       "Shows the /dev/serial/by-id names with what they point at, USB and ACM\n"
       "adapters and the built-in ports that answer, what COM1 and COM2 are set to\n"
       "($ZQ5270_COM1, $ZQ5270_COM2), and whether this user may open each.\n"},
  };
  return table;
}

const Subcommand* FindSubcommand(const std::string& name) {
  for (const Subcommand& c : Subcommands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace cli
