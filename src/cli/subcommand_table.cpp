// Every subcommand of the companion, one row each; --help is printed from this table.
#include "cli/subcommand.h"

namespace cli {

int ListCommand(Invocation& call);
int ShowCommand(Invocation& call);
int DiffCommand(Invocation& call);
int ExportCommand(Invocation& call);
int ImportCommand(Invocation& call);
int PortsCommand(Invocation& call);
int ReceiveCommand(Invocation& call);
int SendCommand(Invocation& call);
int UpdateCommand(Invocation& call);
int VerifyCommand(Invocation& call);
int HistoryCommand(Invocation& call);
int RestoreCommand(Invocation& call);

// The FILE operand, in the help of every subcommand that takes one.
#define FILE_OPERAND                                                          \
  "  FILE  a memory name (FIELD is FIELD.DAT in the data folder) or a path\n" \
  "        to a memory file; without it, the program's current memory\n"
// The options of the transfers.
#define PORT_OPTION                                                                 \
  "  --port PORT  COM1, COM2 or a serial device path, instead of the configured\n"  \
  "               port; \"Unlock keyboard\" is the configured one\n"                \
  "  --baud N     the link's speed for this run: 110, 150, 300, 600, 1200, 2400,\n" \
  "               4800, 9600 or 19200 (else the one of ZQ5270.CFG, 1200 without)\n"
#define VERIFY_OPTION                                                               \
  "  --verify     read back every record written (all, when there was nothing to\n" \
  "               send) and name each channel, bank label or header field the\n"    \
  "               radio holds otherwise (status 1)\n"
#define TRANSFER_STATUS \
  "\nProgress goes to standard error. Exit status 0 done, 1 the link failed.\n"

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"list", ListCommand, "[FILE]", "print the listing of a memory as F8 prints it",
       FILE_OPERAND "\nLines end in LF and the pages are parted by a form feed, for lp or less.\n"},
      {"show", ShowCommand, "[FILE]", "show the channels and banks of a memory as a table",
       FILE_OPERAND},
      {"diff", DiffCommand, "A B", "say what differs between two memories",
       "  A, B  memory names or paths, as FILE elsewhere, or FILE@VERSION for a\n"
       "        version kept in FILE's history (as 'history' lists it)\n\n"
       "One line per differing channel, bank label, bank enable, priority or stamp,\n"
       "old -> new. Exit status 0 when they are the same, 1 when they differ, 2 on\n"
       "trouble.\n"},
      {"export", ExportCommand, "[FILE] [-o OUT.csv]", "write the channels as CSV",
       FILE_OPERAND
       "  -o, --output OUT.csv  write into OUT.csv instead of standard output (never\n"
       "                        over a memory file)\n\n"
       "The CSV is what the generic CSV driver of common radio-programming tools\n"
       "reads, with the columns Bank, BankLabel, BankEnabled, Secure, Priority after.\n"},
      {"import", ImportCommand, "IN.csv [FILE] [--at N] [--replace] [--skip-bad] [--dry-run]",
       "read channels from CSV into a memory",
       "  IN.csv  the channel list ('-' is standard input); Location and Frequency\n"
       "          are needed, Name, Skip and our own columns are used when there\n" FILE_OPERAND
       "        (a memory that does not exist yet starts empty)\n\n"
       "  --at N      place the rows in file order from channel N (1-100) on\n"
       "  --replace   clear every channel the file does not name\n"
       "  --skip-bad  write the good rows even when some are refused\n"
       "  --dry-run   check and print what would change (as diff), write nothing\n\n"
       "Frequencies are taken as the editor takes a typed one: outside the bands\n"
       "refused, off the band's step rounded. Names longer than 16 characters are\n"
       "cut; a character the radio cannot hold refuses the row. A column the file\n"
       "does not have keeps what each channel holds; an empty one sets its empty\n"
       "value; a row with a Location and no Frequency clears that channel. Problems\n"
       "are listed as IN.csv:LINE: reason; with any row refused nothing is written\n"
       "(status 1). Imported channels are marked changed, so an update sends\n"
       "exactly them.\n"},
      {"ports", PortsCommand, "", "list the serial devices a radio cable could be on",
       "Shows the /dev/serial/by-id names with what they point at, USB and ACM\n"
       "adapters and the built-in ports that answer, what COM1 and COM2 are set to\n"
       "($ZQ5270_COM1, $ZQ5270_COM2), and whether this user may open each.\n"},
      {"receive", ReceiveCommand, "[--port PORT] [--baud N] [FILE]",
       "receive the radio's memory into FILE as F3 does",
       FILE_OPERAND
       "        (a new name begins a new memory)\n" PORT_OPTION
       "\nFILE is written only when the whole memory came; the content it had is kept\n"
       "in its history." TRANSFER_STATUS},
      {"send", SendCommand, "[--port PORT] [--baud N] [--verify] [FILE]",
       "send all of FILE to the radio, stamped, as F9 does",
       FILE_OPERAND PORT_OPTION VERIFY_OPTION "\nFILE is saved afterwards, so its stamp and marks "
                                              "say what the radio holds.\n" TRANSFER_STATUS},
      {"update", UpdateCommand, "[--port PORT] [--baud N] [--verify] [FILE]",
       "send what changed in FILE since the radio saw it, as F5 does",
       FILE_OPERAND PORT_OPTION VERIFY_OPTION
       "\nEverything is sent when the radio's stamp is not FILE's. FILE is saved\n"
       "afterwards." TRANSFER_STATUS},
      {"verify", VerifyCommand, "[--port PORT] [--baud N] [FILE]",
       "read the whole radio back and say what it holds other than FILE",
       FILE_OPERAND PORT_OPTION
       "\nOne line per differing channel, bank label, bank enable, priority or stamp,\n"
       "FILE -> radio, as diff prints them (FILE@VERSION for a version kept in\n"
       "FILE's history). Nothing is written, to the radio or to FILE. Progress goes\n"
       "to standard error. Exit status 0 when the radio holds FILE, 1 when it holds\n"
       "something else, 2 on trouble (the link failed).\n"},
      {"history", HistoryCommand, "[FILE]", "list the versions kept of a memory, newest first",
       FILE_OPERAND "\nA version is the content a memory of the data folder had before a save, a\n"
                    "receive, an import, a restore or a delete replaced or removed it: when, the\n"
                    "channels holding a frequency, the channels that differ from FILE now.\n"},
      {"restore", RestoreCommand, "FILE VERSION",
       "bring back a version of a memory, keeping the current content as one",
       FILE_OPERAND "  VERSION  its number in the history (1 the newest) or its name\n"
                    "           (12-20241231-235959: the twelfth kept, and when)\n\n"
                    "For either memory of diff, FILE@VERSION names a version.\n"},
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
