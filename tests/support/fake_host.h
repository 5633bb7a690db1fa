// A scripted host for tests: virtual time, scripted keys, captured output, speaker,
// printer and serial devices, all on the test's own thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/host.h"

namespace test {

// Thrown out of Idle when the program waits for a key and the script has run out.
struct ScriptDone {};

// A serial device whose other end is a function called with each byte the program
// sends; the peer answers by calling Deliver (at once, or later from Tick).
class FakeSerial : public pc::SerialDevice {
 public:
  // Looked at when the program reads the BIOS table (and at power-on).
  bool Present() const override { return present; }
  bool Open(ReceiveFn fn, void* ctx) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) override;
  void SetModemLines(bool dtr, bool rts) override;
  bool Write(uint8_t byte) override;
  bool Drained() override { return true; }
  bool Alive() const override { return alive; }
  std::string Problem() const override { return present ? "" : problem; }
  std::string Path() const override { return path; }
  void EndingCleanly(int64_t settleUs) override { cleanEnds.push_back(settleUs); }
  int64_t LateBytesDue() const override { return open_ ? lateBytesDue : -1; }

  // Delivers a byte to the program as if received (raises the UART's interrupt).
  void Deliver(uint8_t byte);

  bool present = true;  // false: Open fails
  std::string problem;  // why, while not present
  std::string path;     // the device it stands for, when named
  bool alive = true;
  uint32_t baud = 0;
  std::vector<uint32_t> speeds;  // every speed set since power-on, in order
  int dataBits = 0, parity = -1, stopBits = 0;
  bool dtr = false, rts = false;
  int opens = 0;
  // What a link opened now is told of the last one's end (LateBytesDue), and every
  // EndingCleanly said, in order.
  int64_t lateBytesDue = -1;
  std::vector<int64_t> cleanEnds;
  std::vector<uint8_t> sent;  // every byte the program wrote
  // Called for each byte the program writes (after it is recorded).
  std::function<void(uint8_t)> onWrite;
  // Called on every idle of the program, with the virtual time in microseconds.
  std::function<void(int64_t)> onIdle;

 private:
  bool open_ = false;
  ReceiveFn fn_ = nullptr;
  void* ctx_ = nullptr;
};

class FakeHost : public pc::Host {
 public:
  FakeHost();

  // Script: each step runs when the program waits for a key and the buffer is empty.
  void Keys(const std::string& text);       // ASCII keys; "\r" is Enter, "\x1b" Esc
  void Key(uint8_t ascii, uint8_t scan);    // one keystroke
  void Ext(uint8_t scan) { Key(0, scan); }  // an extended key
  void Then(std::function<void()> action);  // runs an action instead of a key
  // Ends this wait without a key, so the program polls once more before the next step
  // (e.g. after a Then that changed the shift flags).
  void Pause();
  size_t StepsLeft() const { return script_.size(); }

  // Virtual clock.
  pc::LocalTime start;
  int64_t micros = 0;  // since start
  void Advance(int64_t us) { micros += us; }
  pc::LocalTime Now() override;

  void Idle(pc::Wait why) override;
  void IdleUntil(pc::Wait why, int64_t monotonicUs) override;
  int64_t Monotonic() override { return micros; }
  void Output(int handle, const char* data, size_t n) override;
  void Speaker(bool on, uint16_t divisor) override;
  pc::SerialDevice* Serial(int port) override;
  uint8_t PrinterInit() override;
  uint8_t PrinterWrite(uint8_t ch) override;
  uint8_t PrinterFinish() override;
  void ProgramEnded(int status) override { endedWith = status; }
  int TerminationRequested() override { return terminate; }

  std::string out, err;  // standard output and error
  int bells() const;
  std::vector<std::pair<bool, uint16_t>> tones;
  FakeSerial serial[2];
  // When set, handed out for its port instead of serial[] (a device wrapped around it).
  pc::SerialDevice* serialDevice[2] = {nullptr, nullptr};
  // Printer: status answered, bytes printed; printerReady false makes it not ready.
  bool printerPresent = true;
  uint8_t printerStatus = pc::PRN_SELECTED | pc::PRN_NOT_BUSY;
  // A busy status (PRN_NOT_BUSY clear, no error bit) takes no character.
  std::string printed;
  std::function<void(uint8_t)> onPrint;
  uint8_t finishStatus = pc::PRN_SELECTED | pc::PRN_NOT_BUSY;
  int finishes = 0;  // times the end of a job was asked about
  int terminate = 0;
  int endedWith = -1;
  int64_t idles = 0;
  int64_t idlesUntil = 0;  // of them, waits with an end of their own (IdleUntil)
  int64_t keyWaits = 0;
  // Safety net: a program that idles this often without asking for a key is stuck.
  int64_t maxIdlesWithoutKey = 50'000'000;

 private:
  struct Step {
    bool isAction;
    uint8_t ascii, scan;
    std::function<void()> action;
    bool pause = false;
  };
  static int64_t StepOf(pc::Wait why);
  void IdleFor(pc::Wait why, int64_t us);
  std::deque<Step> script_;
  int64_t idlesSinceKey_ = 0;
};

}  // namespace test
