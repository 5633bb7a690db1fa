// The printer behind the BIOS printer service: a file or device path (appended to),
// or "|command" (each listing goes to the command's standard input).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace host {

// A job runs from Init (which first ends any job still open) to Finish, which tells
// the printer the listing is complete and answers its verdict, or to EndJob, which
// abandons it. The host ends the job when the program next waits for a key and before
// the program exits; EndJob without an open job does nothing. A job whose end was not
// waited for gives its verdict at exit (Settle); the next Init starts a job as usual. A printer
// that cannot be reached answers not ready (PRN_IO_ERROR | PRN_TIMEOUT, not selected), a failed
// write PRN_IO_ERROR. Nothing blocks: a character the printer cannot take now, or a job it has not
// finished yet, is answered busy (PRN_NOT_BUSY clear, no error bit), and WaitFd names what to sleep
// on before asking again.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual uint8_t Init() = 0;             // status byte (pc::PRN_*)
  virtual uint8_t Write(uint8_t ch) = 0;  // status byte after the character
  virtual uint8_t Finish() = 0;           // status byte of the completed job
  virtual void EndJob() {}                // the listing was stopped or is over
  // After a busy answer: the descriptor and poll events that end the wait (-1: none,
  // ask again after a short sleep).
  virtual int WaitFd(short* events) const {
    (void)events;
    return -1;
  }
  // Whether the last answer was busy.
  virtual bool Busy() const { return false; }

  // Work left after a job: a command not waited for to its end. EndedFd is readable once
  // one has ended, DueInMs says when one must be stopped (-1: neither), and Tend deals
  // with what has come due: it reaps what ended and stops what overran its time.
  virtual int EndedFd() const { return -1; }
  virtual int DueInMs() const { return -1; }
  virtual void Tend() {}
  // At exit: how long Settle(true) would now wait for a job that was not waited for
  // (0: none), so the exit can say it is waiting before it does.
  virtual int64_t SettleMs() { return 0; }
  // At exit: waits out the time left to the jobs that were not waited for (a key ended
  // the wait), then how many of them failed with nobody told. Without wait (a signal
  // ends the program) such a job is stopped at once and nothing is told.
  virtual int Settle(bool wait) {
    (void)wait;
    return 0;
  }
};

// From $ZQ5270_PRINTER (setting may be null: the default, "|lp" when lp is on the PATH;
// nullptr means no printer).
std::unique_ptr<Printer> MakePrinter(const char* setting);

}  // namespace host
