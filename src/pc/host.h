// The seam between the virtual PC and the machine it runs on. The real binding lives in
// host/, a scripted twin in tests/support/. Every method runs on the foreground thread
// unless it says otherwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace pc {

// What a busy wait of the program is waiting for; lets the host choose how to sleep.
// Printer: a listing going out looks for a key between lines, where the host takes in
// what was typed without sleeping, and the BIOS waits for a busy printer, where the host
// sleeps until the printer can take more (or a short time has passed).
enum class Wait { Key, Serial, Tick, Printer, Other };

// Local civil time with microseconds, as the PC clock would show it.
struct LocalTime {
  int year = 1991, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int micro = 0;
  int weekday = 2;  // 0 = Sunday
};

// The civil time in a broken-down tm, with its microseconds; a leap second stays in its
// minute.
LocalTime LocalTimeOf(const std::tm& tm, int micro);
// The host's local time now.
LocalTime LocalNow();

// A serial device behind one UART. Bytes received are delivered on a host thread
// through the callback given to Open.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Whether a device is there now, judged without opening it (the BIOS table lists
  // only those at power-on). Open looks again and may still refuse.
  virtual bool Present() const { return true; }
  using ReceiveFn = void (*)(void* ctx, uint8_t byte);
  // Takes the device; false when it is absent or cannot be opened.
  virtual bool Open(ReceiveFn fn, void* ctx) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Line format as programmed into the UART: baud, data bits 5..8, parity 0 none,
  // stop bits 1 or 2.
  virtual void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) = 0;
  virtual void SetModemLines(bool dtr, bool rts) = 0;
  // Sends one byte; returns false when the device has gone away.
  virtual bool Write(uint8_t byte) = 0;
  // True when bytes written have left the device.
  virtual bool Drained() = 0;
  // True while the device is usable (a pulled USB adapter turns it false).
  virtual bool Alive() const = 0;
  // Why the last Open failed, in a few words ("in use by zq5270 (pid 1234)",
  // "permission denied: ..."), or "" when there is nothing to say.
  virtual std::string Problem() const { return ""; }
  // The host's device behind the port, for messages ("/dev/ttyUSB0"), or "".
  virtual std::string Path() const { return ""; }
  // Said just before Close when the link ends cleanly: nothing more will come from the
  // far end but what it sends within settleUs (the echo of a last byte not awaited).
  // Remembered for the next link on the line, in this program or another.
  virtual void EndingCleanly(int64_t settleUs) { (void)settleUs; }
  // While open: how many microseconds from the opening what the last link on the line
  // left to come may still arrive; 0 when it all came before and went with what the
  // line held at the opening; -1 when that is not known (a link killed or failed,
  // another user of the line since).
  virtual int64_t LateBytesDue() const { return -1; }
};

// Printer status bits as the BIOS printer service reports them.
enum : uint8_t {
  PRN_TIMEOUT = 0x01,
  PRN_IO_ERROR = 0x08,
  PRN_SELECTED = 0x10,
  PRN_OUT_OF_PAPER = 0x20,
  PRN_ACK = 0x40,
  PRN_NOT_BUSY = 0x80,
};

class Host {
 public:
  virtual ~Host() = default;

  // Clock.
  virtual LocalTime Now() = 0;

  // Sleeps until something may have changed (a key, a serial byte, the next clock tick)
  // or a short time has passed; a wait for a key may sleep until something happens. Also the place
  // where the host brings the screen up to date and feeds keys into the keyboard buffer.
  virtual void Idle(Wait why) = 0;
  // As Idle, but waking by the given time of Monotonic at the latest: for a wait with an
  // end of its own, which a short sleep would overshoot.
  virtual void IdleUntil(Wait why, int64_t monotonicUs) {
    (void)monotonicUs;
    Idle(why);
  }
  // Microseconds on a clock that only goes forward, whatever the time of day does.
  virtual int64_t Monotonic();

  // The program's standard output (1) and standard error (2).
  virtual void Output(int handle, const char* data, size_t n) = 0;

  // The speaker: on with the timer's divisor, or off.
  virtual void Speaker(bool on, uint16_t divisor) = 0;

  // Serial device for COM1 (0) or COM2 (1); nullptr when the host has none.
  virtual SerialDevice* Serial(int port) = 0;

  // Printer 0: initialise and report status; print one character and report status.
  // Neither may block: a printer that cannot take a character now answers busy
  // (PRN_NOT_BUSY clear, no error bit) and the BIOS asks again after an idle.
  virtual uint8_t PrinterInit() = 0;
  virtual uint8_t PrinterWrite(uint8_t ch) = 0;
  // The job sent since PrinterInit is complete: busy while the printer still works on
  // it (a spooler command still running), then its status. A printer that takes every
  // character as it comes has nothing more to do.
  virtual uint8_t PrinterFinish() { return PRN_SELECTED | PRN_NOT_BUSY; }

  // Called when the program ends, after the last output; the host gives the terminal
  // back here.
  virtual void ProgramEnded(int status) { (void)status; }

  // Non-zero once the host was asked to end the program (the signal number).
  virtual int TerminationRequested() { return 0; }
};

// The host the virtual PC is bound to; set before PowerOn.
void BindHost(Host* host);
Host& host();
bool HostBound();

}  // namespace pc
