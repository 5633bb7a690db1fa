// A printer that is a command: each listing goes to a new run of "/bin/sh -c COMMAND"
// on its standard input. It acts as a printer with automatic line feed (a carriage
// return not followed by a line feed goes out as CR LF), as spoolers expect lines.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "host/printer/printer.h"

namespace host {

class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command) : command_(std::move(command)) {}
  ~CommandPrinter() override;
  // Ends the job before, if any.
  uint8_t Init() override;
  uint8_t Write(uint8_t ch) override;
  // Closes the command's input; busy until the command has ended, then ready when it
  // succeeded and PRN_IO_ERROR when it failed.
  uint8_t Finish() override;
  // Closes the command's input without waiting. A command that was asked to finish and
  // has not (the BIOS gave up on it) is stopped: its job was reported as failed.
  void EndJob() override;
  int WaitFd(short* events) const override;
  bool Busy() const override { return busy_; }

 private:
  bool Start();
  void CloseInput();
  void Reap();
  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
  int pidFd_ = -1;            // readable once the command has ended (where the kernel has it)
  bool busy_ = false;         // the last answer was busy
  bool pendingCr_ = false;    // the last byte sent was a carriage return
  bool finishing_ = false;    // Finish was asked for this job
  std::vector<pid_t> ended_;  // commands left to end on their own, reaped later
};

}  // namespace host
