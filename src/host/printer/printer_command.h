// A printer that is a command: each listing goes to a new run of "/bin/sh -c COMMAND"
// on its standard input. It acts as a printer with automatic line feed (a carriage
// return not followed by a line feed goes out as CR LF), as spoolers expect lines.
#pragma once
#include <sys/types.h>

#include <cstdint>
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
  // Closes the command's input without waiting. A command that was asked to finish has
  // kFinishMs from then to end: past it (the BIOS gave up on it and reported it) it is
  // stopped; within it, it runs on and gives its verdict later.
  void EndJob() override;
  int WaitFd(short* events) const override;
  bool Busy() const override { return busy_; }
  int EndedFd() const override;
  int DueInMs() const override;
  void Tend() override;
  int64_t SettleMs() override;
  int Settle(bool wait) override;

  // As long as the BIOS waits for a busy printer.
  static constexpr int64_t kFinishMs = 5000;
  // How long the exit waits for a stopped command to be gone.
  static constexpr int64_t kStopMs = 1000;

 private:
  bool Start();
  void CloseInput();
  // A command that runs on after its job: reaped as soon as it ends, stopped at its
  // deadline (-1: none), its failure told when verdict is set.
  struct Left {
    pid_t pid;
    int pidFd;
    int64_t deadlineMs;
    bool verdict;
    int64_t stoppedMs;  // when it was sent SIGTERM (-1: not)
  };
  void Leave(bool stop);
  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
  int pidFd_ = -1;          // readable once the command has ended (where the kernel has it)
  bool busy_ = false;       // the last answer was busy
  bool pendingCr_ = false;  // the last byte sent was a carriage return
  bool finishing_ = false;  // Finish was asked for this job
  int64_t finishMs_ = 0;    // when
  std::vector<Left> left_;
  int failedUntold_ = 0;  // jobs not waited for that failed, for the exit to tell
};

}  // namespace host
