#include "support/fake_host.h"

#include <ctime>
#include <stdexcept>

#include "pc/keyboard.h"

namespace test {

// Only successful opens are counted, so a test can tell that a command was refused before touching
// the port.
bool FakeSerial::Open(ReceiveFn fn, void* ctx) {
  if (!present) return false;
  fn_ = fn;
  ctx_ = ctx;
  open_ = true;
  ++opens;
  return true;
}

void FakeSerial::Close() {
  open_ = false;
  fn_ = nullptr;
}

void FakeSerial::SetFormat(uint32_t b, int d, int p, int s) {
  baud = b;
  speeds.push_back(b);
  dataBits = d;
  parity = p;
  stopBits = s;
}

void FakeSerial::SetModemLines(bool d, bool r) {
  dtr = d;
  rts = r;
}

bool FakeSerial::Write(uint8_t byte) {
  if (!alive) return false;
  // Recorded before the callback, because the peer may answer at once and its Deliver then enters
  // the program's receive function while Write is still running.
  sent.push_back(byte);
  if (onWrite) onWrite(byte);
  return true;
}

void FakeSerial::Deliver(uint8_t byte) {
  if (open_ && fn_) fn_(ctx_, byte);
}

FakeHost::FakeHost() {
  start.year = 2024;
  start.month = 3;
  start.day = 5;
  start.hour = 14;
  start.minute = 7;
  start.second = 9;
  start.weekday = 2;
}

pc::LocalTime FakeHost::Now() {
  std::tm tm{};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  int64_t us = start.micro + micros;
  // May pass 59, which timegm carries over: 51 virtual seconds after 14:07:09 give second 60,
  // hence 14:08:00.
  tm.tm_sec += int(us / 1000000);
  timegm(&tm);  // normalises the fields
  return pc::LocalTimeOf(tm, int(us % 1000000));
}

void FakeHost::Keys(const std::string& text) {
  for (unsigned char c : text) script_.push_back({false, c, 0, {}});
}

void FakeHost::Key(uint8_t ascii, uint8_t scan) { script_.push_back({false, ascii, scan, {}}); }

void FakeHost::Then(std::function<void()> action) {
  script_.push_back({true, 0, 0, std::move(action)});
}

void FakeHost::Pause() {
  Step s{true, 0, 0, {}};
  s.pause = true;
  script_.push_back(std::move(s));
}

int64_t FakeHost::StepOf(pc::Wait why) {
  switch (why) {
    case pc::Wait::Tick:
      return 5000;
    case pc::Wait::Key:
      return 10000;
    default:
      return 1000;
  }
}

void FakeHost::Idle(pc::Wait why) { IdleFor(why, StepOf(why)); }

void FakeHost::IdleFor(pc::Wait why, int64_t us) {
  ++idles;
  Advance(us);
  for (FakeSerial& s : serial) {
    if (s.onIdle) s.onIdle(micros);
  }
  if (why == pc::Wait::Key) {
    ++keyWaits;
    idlesSinceKey_ = 0;
    // Feed the next step; actions run until a key is queued or the script ends.
    while (!pc::DosKeyAvailable()) {
      if (script_.empty()) throw ScriptDone{};
      Step s = std::move(script_.front());
      script_.pop_front();
      if (s.pause) return;
      if (s.isAction) {
        s.action();
      } else {
        pc::PushKey(s.ascii, s.scan);
      }
    }
  } else if (++idlesSinceKey_ > maxIdlesWithoutKey) {
    throw std::runtime_error("program idles forever without asking for a key");
  }
}

void FakeHost::IdleUntil(pc::Wait why, int64_t monotonicUs) {
  ++idlesUntil;
  // The wait's end comes first when it is nearer than the usual step.
  int64_t left = monotonicUs - micros;
  IdleFor(why, left > 0 && left < StepOf(why) ? left : StepOf(why));
}

void FakeHost::Output(int handle, const char* data, size_t n) {
  (handle == 2 ? err : out).append(data, n);
}

int FakeHost::bells() const {
  int n = 0;
  for (char c : out) n += c == '\a';
  return n;
}

void FakeHost::Speaker(bool on, uint16_t divisor) { tones.emplace_back(on, divisor); }

pc::SerialDevice* FakeHost::Serial(int port) {
  if (port < 0 || port > 1) return nullptr;
  return serialDevice[port] ? serialDevice[port] : &serial[port];
}

uint8_t FakeHost::PrinterInit() {
  if (!printerPresent) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  return printerStatus;
}

uint8_t FakeHost::PrinterWrite(uint8_t ch) {
  if (!printerPresent) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  // With none of these bits set the printer is busy and the character is not recorded.
  if (!(printerStatus &
        (pc::PRN_NOT_BUSY | pc::PRN_IO_ERROR | pc::PRN_TIMEOUT | pc::PRN_OUT_OF_PAPER))) {
    return printerStatus;
  }
  printed += char(ch);
  if (onPrint) onPrint(ch);
  return printerStatus;
}

uint8_t FakeHost::PrinterFinish() {
  ++finishes;
  if (!printerPresent) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  return finishStatus;
}

}  // namespace test
