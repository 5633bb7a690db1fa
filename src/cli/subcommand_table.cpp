// Every subcommand of the companion, one row each; --help is printed from this table.
#include "cli/subcommand.h"

namespace cli {

int ListCommand(Invocation& call);
int ReceiveCommand(Invocation& call);
int SendCommand(Invocation& call);
int UpdateCommand(Invocation& call);
int HistoryCommand(Invocation& call);
int RestoreCommand(Invocation& call);

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"list", ListCommand, "[FILE]", "print the listing of a memory, as F8 prints it",
       "FILE  a memory name (FIELD is FIELD.DAT in the data folder) or a path to a\n"
       "      memory file; without it, the program's current memory\n"},
      {"receive", ReceiveCommand, "[--port PORT] [FILE]",
       "receive the radio's memory into FILE, as F3 does",
       "FILE         the memory to write (a new name begins a new memory); the content\n"
       "             it had is kept in its history\n"
       "--port PORT  COM1, COM2 or a serial device path instead of the configured port\n"},
      {"send", SendCommand, "[--port PORT] [--verify] [FILE]",
       "send all of FILE to the radio, stamped, as F9 does",
       "FILE         the memory to send; it is saved afterwards with its new stamp\n"
       "--port PORT  COM1, COM2 or a serial device path instead of the configured port\n"
       "--verify     read back every record written and report what differs\n"},
      {"update", UpdateCommand, "[--port PORT] [--verify] [FILE]",
       "send the records of FILE changed since the radio saw it, as F5 does",
       "FILE         the memory to send; it is saved afterwards with its new stamp\n"
       "--port PORT  COM1, COM2 or a serial device path instead of the configured port\n"
       "--verify     read back every record written and report what differs\n"},
      {"history", HistoryCommand, "[FILE]",
       "list the versions kept of a memory, newest first",
       "FILE  a memory of the data folder; its versions are the contents it had before\n"
       "      each save, receive, import, restore or delete replaced or removed it\n"},
      {"restore", RestoreCommand, "FILE VERSION",
       "bring back a version of a memory, keeping its current content as a version",
       "VERSION  the version as 'history' lists it: its number (1 the newest) or its\n"
       "         name (20241231-235959)\n"},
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
