// The virtual PC bound to a Linux terminal: the screen drawn from video memory, keys
// decoded into the keyboard buffer, the clock, the serial ports and the printer. The
// terminal is taken over at the first idle (so a program that ends at once never
// touches it) and given back as it was found on every way out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/printer/printer.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/screen_renderer.h"
#include "pc/host.h"

namespace host {

class TerminalHost : public pc::Host {
 public:
  TerminalHost();
  ~TerminalHost() override;

  pc::LocalTime Now() override;
  void Idle(pc::Wait why) override;
  void IdleUntil(pc::Wait why, int64_t monotonicUs) override;
  void Output(int handle, const char* data, size_t n) override;
  void Speaker(bool on, uint16_t divisor) override;
  pc::SerialDevice* Serial(int port) override;
  uint8_t PrinterInit() override;
  uint8_t PrinterWrite(uint8_t ch) override;
  uint8_t PrinterFinish() override;
  void ProgramEnded(int status) override;
  int TerminationRequested() override;

  // Whether there is a terminal to run in: looked for once, left as it is.
  bool HasTerminal();

  // The last speaker state the program set.
  bool speakerOn() const { return speakerOn_; }
  uint16_t speakerDivisor() const { return speakerDivisor_; }

 private:
  // Terminal.
  bool OpenTerminal();
  bool TakeOver();
  void GiveBack();
  std::string EnterSequence() const;
  void UpdateLeaveSequence();
  void Frame();
  int64_t lastFrameMs_ = 0;  // when a serial wait last drew one
  bool SizeFits();
  void HandleSignals();
  // Gives the terminal back, stops (the whole job, or this process alone) and takes
  // the terminal again once continued.
  void Suspend(bool wholeJob);
  bool jobStopAsked_ = false;  // Ctrl-Z was read
  void Write(const std::string& bytes);

  // Input.
  int TimeoutFor(pc::Wait why);
  // On a serial wait the open serial devices wake it too, and it takes their bytes.
  // Until an event or timeoutMs (-1: no time-out).
  void Sleep(int timeoutMs, bool serial = false);
  void ReadInput();
  void HandleEvents();
  bool DeliverKeys();
  void PollConsoleShift();

  void SettlePrinter();
  void Hold(int handle, const char* data, size_t n);
  void FlushHeld();

  int inFd_ = -1, outFd_ = -1;
  bool ownFd_ = false;   // inFd_ is /dev/tty, opened here
  bool opened_ = false;  // the terminal was looked for
  bool taken_ = false;   // raw mode and the alternate screen are in force
  bool everTaken_ = false;
  bool inputDead_ = false;      // the terminal hung up
  bool tooSmallShown_ = false;  // the terminal is too small: a notice stands instead
  bool sizeChecked_ = false;
  bool kitty_ = false;  // the keyboard protocol flags are pushed
  bool kittyAsked_ = false;
  bool linuxConsole_ = false;
  bool altScreen_ = true;  // the terminal keeps the screen it had under ours
  std::string term_;
  std::string leave_;

  ScreenRenderer renderer_;
  KeyDecoder decoder_;
  struct Pending {
    uint8_t ascii, scan;
  };
  std::vector<Pending> keys_;
  size_t keysHead_ = 0;

  struct HeldText {
    int handle;
    std::string text;
  };
  std::vector<HeldText> held_;
  size_t heldBytes_ = 0;

  bool speakerOn_ = false;
  uint16_t speakerDivisor_ = 0;
  std::unique_ptr<pc::SerialDevice> serial_[2];
  std::unique_ptr<Printer> printer_;
  bool printJob_ = false;
};

}  // namespace host
