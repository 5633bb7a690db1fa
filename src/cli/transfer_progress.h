// Progress of a transfer on standard error, read from the bar the transfer draws on the
// virtual screen (row 23): the host the program runs on is wrapped for the transfer, so
// every idle of the program also brings the progress line up to date.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "pc/host.h"

namespace cli {

enum class BarKind { Emptying, Filling };  // receive and read back; send

// A line redrawn in place needs a terminal that can clear to the end of a line.
bool RedrawsLines(int fd);

// For one link of several run at once: every change of the progress goes to fd as a line
// "\x02LABEL DONE TOTAL" for the parent to show, instead of to standard error.
void ReportProgressTo(int fd);
// For the links run at once: the clock the transfers see is set back by this much, so
// that each link's second begins when they all began and their stamps agree.
void ShiftClockBack(int micros);

class TransferHost : public pc::Host {
 public:
  // device: a serial device path for COM1 instead of the host's own (--port DEVICE).
  TransferHost(pc::Host& inner, const std::string& device);
  ~TransferHost() override;

  // A new stage with its bar: label ("Receiving"), how the bar moves, the records in it
  // (0: as many as the bar holds, two a cell).
  void Stage(const std::string& label, BarKind kind, int records);
  // The records of the stage are known only from its bar: unless the bar is `cells`
  // wide, they are `otherwise` (an update that finds another stamp sends everything).
  void UnlessBarOf(int cells, int otherwise);
  // The stage went through: its last records (or `records`, when only the end knows
  // them) are shown done.
  void Complete(int records = -1);
  // Ends the progress line (on a terminal, the line is cleared).
  void Done();

  pc::LocalTime Now() override;
  void Idle(pc::Wait why) override;
  void IdleUntil(pc::Wait why, int64_t monotonicUs) override;
  int64_t Monotonic() override { return inner_.Monotonic(); }
  void Output(int handle, const char* data, size_t n) override;
  void Speaker(bool on, uint16_t divisor) override { inner_.Speaker(on, divisor); }
  pc::SerialDevice* Serial(int port) override;
  uint8_t PrinterInit() override { return inner_.PrinterInit(); }
  uint8_t PrinterWrite(uint8_t ch) override { return inner_.PrinterWrite(ch); }
  void ProgramEnded(int status) override { inner_.ProgramEnded(status); }
  int TerminationRequested() override { return inner_.TerminationRequested(); }

  pc::Host& inner() { return inner_; }

 private:
  void Update();
  void Show(int done, int total);

  pc::Host& inner_;
  std::unique_ptr<pc::SerialDevice> device_;
  bool terminal_;
  std::string label_;
  BarKind kind_ = BarKind::Emptying;
  int records_ = 0;
  int expectedCells_ = 0, otherwise_ = 0;
  int lastTenth_ = -1;
  int lastDone_ = -1;
  bool lineOpen_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace cli
