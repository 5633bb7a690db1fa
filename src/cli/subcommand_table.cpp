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
int SetCommand(Invocation& call);
int ClearCommand(Invocation& call);
int SwapCommand(Invocation& call);
int CopyCommand(Invocation& call);
int SortCommand(Invocation& call);
int BankCommand(Invocation& call);
int HelpCommand(Invocation& call);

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
#define BACKUP_OPTION                                                             \
  "  --backup     first read all 111 records and keep what the radio held as a\n" \
  "               version in FILE's history (a full receive's time: 22 s at\n"    \
  "               1200 baud); if that fails, nothing is written\n"
// Sending one memory to several radios, and seeing first what would go.
#define MANY_PORTS                                                                 \
  "  --port PORT  again (--port A --port B), or a glob ('/dev/serial/by-id/*'):\n" \
  "               a link per radio at the same time, one stamp, FILE saved\n"      \
  "               once; a report per port, status 0 only when every radio\n"       \
  "               holds the memory\n"                                              \
  "  --json       the report of several ports as one JSON object\n"
#define VERIFY_MANY                                                                \
  "  --port PORT  again (--port A --port B), or a glob ('/dev/serial/by-id/*'):\n" \
  "               every radio read at the same time, a report per port\n"          \
  "  --json       the report as one JSON object, each radio's lines with it\n"
#define SEND_DRY_RUN                                                               \
  "  --dry-run    say exactly which records would be written, and write nothing\n" \
  "               (update reads the radio's header to know whether it would be\n"  \
  "               all 111)\n"
// A memory that is only read may be a version of its history.
#define VERSION_OPERAND                                                            \
  "        FILE@VERSION is a version kept in FILE's history, VERSION its number\n" \
  "        (1 the newest) or id as 'history' lists them; a file that is there\n"   \
  "        under the whole name, '@' and all, is that file\n"
// The operands and the end of the help of the editing subcommands.
#define EDIT_FILE                                                                 \
  "  FILE      a memory name or a path to a memory file, as elsewhere; it must\n" \
  "            be there\n"
#define CHANNELS_OPERAND \
  "  CHANNELS  N, N-M or a comma list of those (1,4,11-20); channels 1 to 100\n"
#define EDIT_OPERANDS EDIT_FILE CHANNELS_OPERAND
#define EDIT_RESULT                                                                      \
  "\n\nThe channels and banks that change are marked changed, so an update (F5) sends\n" \
  "exactly them; the content FILE had is kept in its history, noted with this\n"         \
  "command. What changed is printed as diff prints it; --dry-run prints it and\n"        \
  "writes nothing (refused, as the change would be, while zq5270 has FILE open).\n"      \
  "Exit status 0 done (also when nothing changed), 1 failed, 2 wrong usage.\n"
#define TRANSFER_STATUS \
  "\nProgress goes to standard error. Exit status 0 done, 1 the link failed.\n"

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"list", ListCommand, "[FILE[@VERSION]]", "print the listing of a memory as F8 prints it",
       FILE_OPERAND VERSION_OPERAND
       "\nLines end in LF and the pages are parted by a form feed, for lp or less.\n"},
      {"show", ShowCommand, "[--json] [--bank N] [FILE[@VERSION]]",
       "show the channels and banks of a memory as a table",
       FILE_OPERAND VERSION_OPERAND
       "  --json    every channel and bank as one JSON object (zq5270-cli(1) names\n"
       "            its keys)\n"
       "  --bank N  only bank N (1-10): its ten channels, empty ones too, and its\n"
       "            label\n\n"
       "A label character that is not printable ASCII is shown as \\xNN.\n"},
      {"diff", DiffCommand, "[--json] A[@VERSION] B[@VERSION]",
       "say what differs between two memories",
       "  A, B    memory names or paths, as FILE elsewhere, or FILE@VERSION for a\n"
       "          version kept in FILE's history (as 'history' lists it)\n"
       "  --json  the differences as one JSON object, one item per field\n\n"
       "One line per differing channel, bank label, bank enable, priority or stamp,\n"
       "old -> new. Exit status 0 when they are the same, 1 when they differ, 2 on\n"
       "trouble.\n"},
      {"export", ExportCommand, "[FILE[@VERSION]] [-o OUT.csv]", "write the channels as CSV",
       FILE_OPERAND VERSION_OPERAND
       "  -o, --output OUT.csv  write into OUT.csv instead of standard output (never\n"
       "                        over a memory file)\n\n"
       "The CSV is what the generic CSV driver of common radio-programming tools\n"
       "reads, with the columns Bank, BankLabel, BankEnabled, Secure, Priority after.\n"},
      {"import", ImportCommand,
       "IN.csv [FILE] [--at N] [--replace] [--skip-bad] [--list-all] [--dry-run "
       "[--json]]",
       "read channels from CSV into a memory",
       "  IN.csv  the channel list ('-' is standard input); Location and Frequency\n"
       "          are needed, Name, Skip and our own columns are used when there\n" FILE_OPERAND
       "        (a memory that does not exist yet starts empty)\n\n"
       "  --at N      place the rows in file order from channel N (1-100) on\n"
       "  --replace   clear every channel the file does not name\n"
       "  --skip-bad  write the good rows even when some are refused\n"
       "  --list-all  list every problem, not a screenful of them\n"
       "  --dry-run   check and print what would change (as diff), write nothing\n"
       "  --json      with --dry-run: what would change as one JSON object\n\n"
       "Frequencies are taken as the editor takes a typed one: outside the bands\n"
       "refused, off the band's step rounded from the value as written. Names longer\n"
       "than 16 characters are cut; a character the radio cannot hold refuses the\n"
       "row, as does a row with fewer fields than the header. A row with the\n"
       "channel's own frequency keeps what the file does not name; a new frequency\n"
       "is a new memory (unlocked, not secure, unnamed unless the file says), unless\n"
       "it and its name are those of a channel the file moves, whose marks follow\n"
       "it. A row with a Location and no Frequency clears that channel. Problems\n"
       "are listed as IN.csv:LINE: reason; with any row refused nothing is written\n"
       "(status 1), nor when nothing would change. Exactly the records that change\n"
       "are marked changed, so an update sends exactly them.\n"},
      {"ports", PortsCommand, "[--json]", "list the serial devices a radio cable could be on",
       "  --json  the same as one JSON object\n\n"
       "Shows the USB and ACM adapters, each by its /dev/serial/by-id name (which\n"
       "stays the same wherever it is plugged in: give that to --port or\n"
       "$ZQ5270_COM1) with its vendor, model and serial number, then the built-in\n"
       "ports that answer; whether this user may open each, and what COM1 and COM2\n"
       "are set to ($ZQ5270_COM1, $ZQ5270_COM2).\n"},
      {"receive", ReceiveCommand, "[--port PORT] [--baud N] [--verify] [FILE]",
       "receive the radio's memory into FILE as F3 does",
       FILE_OPERAND
       "        (a new name begins a new memory)\n" PORT_OPTION
       "  --verify     read every record until two reads agree (about twice the\n"
       "               time): the link has no checksum, so a bit flipped on a noisy\n"
       "               line is otherwise taken as it comes; records that never read\n"
       "               the same twice are named and nothing is written\n"
       "\nFILE is written only when the whole memory came; the content it had is kept\n"
       "in its history." TRANSFER_STATUS},
      {"send", SendCommand,
       "[--port PORT]... [--baud N] [--verify] [--backup] [--dry-run] [--json] [FILE[@VERSION]]",
       "send all of FILE to the radio, stamped, as F9 does",
       FILE_OPERAND VERSION_OPERAND PORT_OPTION MANY_PORTS VERIFY_OPTION BACKUP_OPTION SEND_DRY_RUN
       "\nFILE is saved afterwards, so its stamp and marks say what the radio holds;\n"
       "a version sent is not saved, and FILE is left as it is.\n" TRANSFER_STATUS},
      {"update", UpdateCommand,
       "[--port PORT]... [--baud N] [--verify] [--backup] [--dry-run] [--json] [FILE]",
       "send what changed in FILE since the radio saw it, as F5 does",
       FILE_OPERAND PORT_OPTION MANY_PORTS VERIFY_OPTION BACKUP_OPTION SEND_DRY_RUN
       "\nEverything is sent when the radio's stamp is not FILE's. FILE is saved\n"
       "afterwards." TRANSFER_STATUS},
      {"verify", VerifyCommand, "[--port PORT]... [--baud N] [--json] [FILE]",
       "read the whole radio back and say what it holds other than FILE",
       FILE_OPERAND PORT_OPTION VERIFY_MANY
       "\nOne line per differing channel, bank label, bank enable, priority or stamp,\n"
       "FILE -> radio, as diff prints them (FILE@VERSION for a version kept in\n"
       "FILE's history). Every record is read until two reads agree, so a noisy line\n"
       "is said as such (status 2), not taken for differences. Nothing is written,\n"
       "to the radio or to FILE. Progress goes to standard error. Exit status 0 when\n"
       "the radio holds FILE, 1 when it holds something else, 2 on trouble (the link\n"
       "failed); with several ports, the worst of them.\n"},
      {"history", HistoryCommand, "[--json] [FILE]",
       "list the versions kept of a memory, newest first",
       FILE_OPERAND "  --json  the versions as one JSON object\n\nA version is the content a "
                    "memory of the data folder had before a save, a\n"
                    "receive, an import, a restore or a delete replaced or removed it: when, the\n"
                    "channels holding a frequency, how many lines diff prints between it and\n"
                    "FILE now (channels, bank labels, bank enables, priority, stamp), and what\n"
                    "replaced it ('set 7 --label GATE', 'send (new stamp)', 'F3 receive',\n"
                    "'F6 delete', 'saved by zq5270').\n"},
      {"restore", RestoreCommand, "FILE VERSION [--dry-run]",
       "bring back a version of a memory, keeping the current content as one",
       "  FILE       a memory name (FIELD is FIELD.DAT in the data folder) or a path\n"
       "             to a memory file; it must be given\n"
       "  VERSION    its number in the history (1 the newest) or its name\n"
       "             (12-20241231-235959: the twelfth kept, and when)\n"
       "  --dry-run  print what would change, write nothing\n\n"
       "What changes is printed as diff prints it.\n"
       "FILE@VERSION names a version wherever a memory is only read: show,\n"
       "list, export, diff, copy and send.\n"},
      {"set", SetCommand,
       "FILE CHANNELS [--frequency MHZ] [--label TEXT] [--lockout yes|no] [--secure yes|no] "
       "[--priority] [--dry-run]",
       "set the frequency, label or attributes of channels, one value for all",
       EDIT_OPERANDS
       "\n  --frequency MHZ  taken as the editor takes a typed one: outside the bands\n"
       "                   (29-54, 118-174 MHz at 5 kHz; 406-512, 806-956 MHz at\n"
       "                   12.5 kHz) refused, off the band's step rounded; it unlocks\n"
       "                   the channel, and an empty channel given one enables its bank\n"
       "  --label TEXT     up to 16 characters of 7-bit text (longer is cut)\n"
       "  --lockout yes|no, --secure yes|no\n"
       "                   the channel's L/O and SECURE marks\n"
       "  --priority       make the channel (one only) the priority channel\n\n"
       "--lockout, --secure and --priority need a frequency: empty channels of a list\n"
       "are passed over." EDIT_RESULT},
      {"clear", ClearCommand, "FILE CHANNELS [--dry-run]", "empty channels as Alt-D does",
       EDIT_OPERANDS "\nThe priority channel and the enabled banks do not change." EDIT_RESULT},
      {"swap", SwapCommand, "FILE A B [--dry-run]", "let two channels change places",
       EDIT_FILE "  A, B      the two channels\n\nThe priority follows its channel." EDIT_RESULT},
      {"copy", CopyCommand, "SOURCE[@VERSION] CHANNELS FILE [--at N] [--dry-run]",
       "copy channels from another memory or a version into FILE",
       "  SOURCE    the memory to copy from, as FILE elsewhere; SOURCE@VERSION a\n"
       "            version kept in its history (FIELD@1 the newest)\n" CHANNELS_OPERAND EDIT_FILE
       "\n  --at N    place them from channel N on, in the order given; without it,\n"
       "            each goes to its own number\n\n"
       "Empty channels are copied as empty. An empty channel given a frequency\n"
       "enables its bank. The source's priority channel, copied, takes the priority\n"
       "along; a priority channel emptied by the copy stays the priority (and is\n"
       "said)." EDIT_RESULT},
      {"sort", SortCommand, "FILE [--by frequency|label] [--bank N] [--dry-run]",
       "sort the channels within each bank",
       EDIT_FILE "\n  --by frequency|label  the order (frequency unless told); labels without\n"
                 "                        regard to case, blank ones after the others\n"
                 "  --bank N              only bank N (1-10)\n\n"
                 "Empty channels go last; the priority follows its channel." EDIT_RESULT},
      {"bank", BankCommand, "FILE N [--label TEXT] [--enable|--disable] [--dry-run]",
       "set the label of bank N and whether it is enabled",
       EDIT_FILE "  N         the bank, 1 to 10\n"
                 "  --label TEXT         up to 16 characters of 7-bit text\n"
                 "  --enable, --disable  whether the radio scans the bank; the last enabled bank\n"
                 "                       cannot be disabled" EDIT_RESULT},
      {"help", HelpCommand, "[SUBCOMMAND]", "show the help of a subcommand, as SUBCOMMAND --help",
       "  SUBCOMMAND  one of those above; without it, this list\n"},
  };
  return table;
}

// Goes through the rows in order and returns the first whose whole name matches, with regard to
// case: "sort" is found, "Sort" and "sor" are not. The caller gets a pointer into the table and
// must not delete it.
const Subcommand* FindSubcommand(const std::string& name) {
  // The loop variable has to be a reference; with a copy, the address returned below would point
  // to an object that is gone when the function returns.
  for (const Subcommand& c : Subcommands()) {
    // As name is a std::string, this compares the characters and not the two pointers. An empty
    // name matches no row, because no row has an empty one.
    if (name == c.name) return &c;
  }
  // Null means that there is no such subcommand, so the result must be tested before its handler
  // is called.
  return nullptr;
}

}  // namespace cli
