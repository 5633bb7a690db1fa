// The 8250 UARTs of COM1 (3F8h, IRQ 4) and COM2 (2F8h, IRQ 3), bound to the host's
// serial devices. The device is taken when the program looks the port up in the BIOS
// table at the start of a link (or, for a program that never looks, when it connects
// the UART's interrupt line, OUT2) and given back when it disconnects OUT2, so it is
// held only while a link is open. A byte from the device lands in the receive buffer
// and, when receive interrupts are enabled, OUT2 is set and the controller's mask bit
// is clear, the handler in the vector table runs, as a CPU would run it.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "pc/host.h"
#include "pc/ports.h"

namespace pc {

// Register offsets and bits.
enum : uint8_t {
  UART_DATA = 0,
  UART_IER = 1,
  UART_IIR = 2,
  UART_LCR = 3,
  UART_MCR = 4,
  UART_LSR = 5,
  UART_MSR = 6,
  UART_SCR = 7,
};
enum : uint8_t {
  LSR_DATA_READY = 0x01,
  LSR_OVERRUN = 0x02,
  LSR_THR_EMPTY = 0x20,
  LSR_TX_EMPTY = 0x40
};
enum : uint8_t { MCR_DTR = 0x01, MCR_RTS = 0x02, MCR_OUT2 = 0x08 };
enum : uint8_t { LCR_DLAB = 0x80 };
enum : uint8_t { IER_RECEIVE = 0x01 };

class Uart : public PortDevice {
 public:
  // index 0 for COM1, 1 for COM2.
  void Reset(int index, uint16_t base, int irq, uint8_t vector);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  // A byte from the line; called on the device's thread.
  void Receive(uint8_t byte);
  // Takes the host's device if it is not held yet; whether one is held now.
  bool LookUp();

  // For tests: what the program has programmed.
  uint16_t divisor() const;
  uint8_t lcr() const;
  uint8_t mcr() const;
  uint8_t ier() const;
  bool deviceOpen() const;
  // The bit rate the divisor gives, to the nearest baud (0 for divisor 0).
  static uint32_t BaudOf(uint16_t divisor);

 private:
  static void OnByte(void* ctx, uint8_t byte);
  // Opens device and, when it opens, holds it; with the line as programmed, or (not
  // programmed yet) with the line the device has until the program sets it.
  bool Take(SerialDevice* device, bool programmed);
  void ApplyLine(SerialDevice* device, uint16_t divisor, uint8_t lcr);

  mutable std::mutex mu_;  // the registers; never held while calling the device
  int index_ = 0;
  uint16_t base_ = 0;
  int irq_ = 4;
  uint8_t vector_ = 0x0C;
  uint8_t rbr_ = 0, ier_ = 0, lcr_ = 0, mcr_ = 0, scr_ = 0;
  uint16_t divisor_ = 0;
  bool dataReady_ = false, overrun_ = false;
  bool linePending_ = false;        // the device was taken before the line was programmed
  SerialDevice* device_ = nullptr;  // while open
};

Uart& uart(int index);

// Why the host could not give the port's device when it was last looked for, in a few
// words ("in use by zq5270 (pid 1234)"), or "" when it said nothing.
std::string SerialPortProblem(int index);
// The host's device behind the port ("/dev/ttyUSB0"), or "" when it names none.
std::string SerialPortPath(int index);
// The link on that port ends cleanly (SerialDevice::EndingCleanly), and what the last
// link on it left to come (SerialDevice::LateBytesDue: -1 when nothing is known).
void SerialEndingCleanly(int index, int64_t settleUs);
int64_t SerialLateBytesDue(int index);

// Power-on: maps the interrupt controller, and the UARTs with the BIOS table of serial
// ports at 0040:0000 as the host's devices are now, without opening any. The table is
// looked at again, and the device taken, each time the program reads a port's word.
void ResetSerialHardware();

}  // namespace pc
