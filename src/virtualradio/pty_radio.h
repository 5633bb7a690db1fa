// The virtual radio on a pseudo-terminal: the program opens the pty's other end as its
// serial device.
#pragma once
#include <atomic>
#include <string>

#include "virtualradio/radio.h"

namespace virtualradio {

class PtyRadio {
 public:
  explicit PtyRadio(Radio& radio) : radio_(radio) {}
  ~PtyRadio();

  // Makes the pty; false with a reason when it cannot.
  bool Create(std::string* error);
  // The path of the end the program opens.
  const std::string& DevicePath() const { return devicePath_; }

  // Serves the line until stop is set (checked at least every 50 ms) or the pty fails.
  // Paced, the last stretch of each wait is spun, so bytes keep the line's own time to
  // within a few microseconds (a test tool's licence; the program itself never spins).
  void Serve(const std::atomic<bool>& stop);
  // Closes the pty: the program's side sees its device vanish. Pull may be called
  // from another thread while Serve runs; Serve closes the pty and returns.
  void Close();
  void Pull() { pull_.store(true); }

 private:
  bool SendDue(int64_t now);  // false when the pty failed
  bool TakeInput();           // false when the pty failed
  void MeasureTransport();

  Radio& radio_;
  int64_t lastSent_ = -1'000'000;
  int64_t transportIn_ = 0, transportOut_ = 0;  // the pty's own delay, microseconds
  int master_ = -1;
  int slaveHold_ = -1;  // keeps the line up while the program has its end closed
  std::string devicePath_;
  std::atomic<bool> pull_{false};
};

// Monotonic time in microseconds.
int64_t NowMicros();

}  // namespace virtualradio
