// The virtual PC bound to a command line: no screen is shown (the program's video memory
// stays in the machine), no key is ever typed, the printer is standard output, standard
// output and error are the process's own, and the serial ports are the same devices the
// full-screen program uses.
#pragma once
#include <cstdint>
#include <memory>

#include "host/cli/line_printer.h"
#include "pc/host.h"

namespace host {

class CliHost : public pc::Host {
 public:
  // The printer writes to printerFd (standard output unless a test says otherwise).
  explicit CliHost(int printerFd = 1);
  ~CliHost() override;

  pc::LocalTime Now() override;
  void Idle(pc::Wait why) override;
  void IdleUntil(pc::Wait why, int64_t monotonicUs) override;
  void Output(int handle, const char* data, size_t n) override;
  void Speaker(bool, uint16_t) override {}
  pc::SerialDevice* Serial(int port) override;
  uint8_t PrinterInit() override;
  uint8_t PrinterWrite(uint8_t ch) override;
  void ProgramEnded(int status) override;
  int TerminationRequested() override;

  // The errno of the first failed write to standard output by the printer, or 0.
  int printerError() const { return printer_.error(); }
  // Whether the program waited for a key, which no one can type here.
  bool waitedForKey() const { return waitedForKey_; }

 private:
  std::unique_ptr<pc::SerialDevice> serial_[2];
  LinePrinter printer_;
  bool printJob_ = false;
  bool waitedForKey_ = false;
  bool stopKeyGiven_ = false;
};

}  // namespace host
