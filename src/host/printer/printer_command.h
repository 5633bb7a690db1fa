// A printer that is a command: each listing goes to a new run of "/bin/sh -c COMMAND"
// on its standard input. It acts as a printer with automatic line feed (a carriage
// return not followed by a line feed goes out as CR LF), as spoolers expect lines.
#pragma once
#include <sys/types.h>

#include <string>

#include "host/printer/printer.h"

namespace host {

class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
  ~CommandPrinter() override { EndJob(); }
  // Ends the job before, if any; reports a command that failed since the last status.
  uint8_t Init() override;
  uint8_t Write(uint8_t ch) override;
  // Closes the command's input and waits for it to finish.
  void EndJob() override;

 private:
  bool Start();
  bool Send(uint8_t ch);
  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool broken_ = false;     // a write of this job failed
  bool pendingCr_ = false;  // the last byte sent was a carriage return
  bool commandFailed_ = false;
};

}  // namespace host
