#include "pc/uart.h"

#include "pc/dos.h"
#include "pc/pic.h"

namespace pc {

Uart& uart(int index) {
  static Uart units[2];
  return units[index & 1];
}

std::string SerialPortProblem(int index) {
  SerialDevice* device = HostBound() ? host().Serial(index & 1) : nullptr;
  return device ? device->Problem() : "";
}

std::string SerialPortPath(int index) {
  SerialDevice* device = HostBound() ? host().Serial(index & 1) : nullptr;
  return device ? device->Path() : "";
}

void SerialEndingCleanly(int index, int64_t settleUs) {
  if (SerialDevice* device = HostBound() ? host().Serial(index & 1) : nullptr) {
    device->EndingCleanly(settleUs);
  }
}

int64_t SerialLateBytesDue(int index) {
  SerialDevice* device = HostBound() ? host().Serial(index & 1) : nullptr;
  return device && device->IsOpen() ? device->LateBytesDue() : -1;
}

void Uart::Reset(int index, uint16_t base, int irq, uint8_t vector) {
  std::lock_guard<std::mutex> lock(mu_);
  index_ = index;
  base_ = base;
  irq_ = irq;
  vector_ = vector;
  rbr_ = ier_ = mcr_ = scr_ = 0;
  lcr_ = 0x03;    // 8N1
  divisor_ = 12;  // 9600 baud, as a BIOS might leave it
  dataReady_ = overrun_ = false;
  linePending_ = false;
  // A device held across a power-on belonged to the previous host, which may be gone:
  // forget it rather than call into it.
  device_ = nullptr;
}

uint32_t Uart::BaudOf(uint16_t divisor) {
  if (divisor == 0) return 0;
  return (115200u + divisor / 2) / divisor;
}

uint16_t Uart::divisor() const {
  std::lock_guard<std::mutex> lock(mu_);
  return divisor_;
}
uint8_t Uart::lcr() const {
  std::lock_guard<std::mutex> lock(mu_);
  return lcr_;
}
uint8_t Uart::mcr() const {
  std::lock_guard<std::mutex> lock(mu_);
  return mcr_;
}
uint8_t Uart::ier() const {
  std::lock_guard<std::mutex> lock(mu_);
  return ier_;
}
bool Uart::deviceOpen() const {
  std::lock_guard<std::mutex> lock(mu_);
  return device_ != nullptr;
}

void Uart::ApplyLine(SerialDevice* device, uint16_t divisor, uint8_t lcr) {
  int dataBits = 5 + (lcr & 0x03);
  int parity = (lcr & 0x08) ? 1 + ((lcr >> 4) & 0x03) : 0;
  int stopBits = (lcr & 0x04) ? 2 : 1;
  device->SetFormat(BaudOf(divisor), dataBits, parity, stopBits);
}

uint8_t Uart::In(uint16_t port) {
  SerialDevice* device;
  uint8_t value = 0xFF;
  {
    std::lock_guard<std::mutex> lock(mu_);
    device = device_;
    switch (uint8_t(port - base_)) {
      case UART_DATA:
        if (lcr_ & LCR_DLAB) return uint8_t(divisor_);
        dataReady_ = false;
        return rbr_;
      case UART_IER:
        return (lcr_ & LCR_DLAB) ? uint8_t(divisor_ >> 8) : ier_;
      case UART_IIR:
        return (dataReady_ && (ier_ & IER_RECEIVE)) ? 0x04 : 0x01;
      case UART_LCR:
        return lcr_;
      case UART_MCR:
        return mcr_;
      case UART_LSR:
        value = uint8_t((dataReady_ ? LSR_DATA_READY : 0) | (overrun_ ? LSR_OVERRUN : 0) |
                        LSR_THR_EMPTY);
        overrun_ = false;
        break;
      case UART_MSR:
        return device_ ? 0x30 : 0x00;  // CTS and DSR while a device is held
      default:
        return scr_;
    }
  }
  // Line status: the transmitter is empty once the device has sent everything, or when
  // there is no device (a pulled adapter sends nothing and must not stall the program).
  if (!device || !device->Alive() || device->Drained()) value |= LSR_TX_EMPTY;
  return value;
}

void Uart::Out(uint16_t port, uint8_t value) {
  SerialDevice* device = nullptr;
  SerialDevice* toOpen = nullptr;
  SerialDevice* toClose = nullptr;
  bool applyLine = false, applyModem = false, transmit = false;
  uint16_t divisor;
  uint8_t lcr, mcr;
  {
    std::lock_guard<std::mutex> lock(mu_);
    device = device_;
    switch (uint8_t(port - base_)) {
      case UART_DATA:
        if (lcr_ & LCR_DLAB) {
          divisor_ = uint16_t((divisor_ & 0xFF00) | value);
          break;
        }
        transmit = device;
        break;
      case UART_IER:
        if (lcr_ & LCR_DLAB) {
          divisor_ = uint16_t((divisor_ & 0x00FF) | (value << 8));
        } else {
          ier_ = value & 0x0F;
        }
        break;
      case UART_LCR:
        // A divisor takes effect only when the latch closes, both its bytes in, so the
        // line goes straight from one speed to the next.
        applyLine = device && (value != lcr_ || linePending_);
        lcr_ = value;
        if (applyLine && !(lcr_ & LCR_DLAB)) linePending_ = false;
        break;
      case UART_MCR: {
        uint8_t was = mcr_;
        mcr_ = value & 0x1F;
        applyModem = device && ((was ^ mcr_) & (MCR_DTR | MCR_RTS));
        if (!(was & MCR_OUT2) && (mcr_ & MCR_OUT2) && !device_) {
          toOpen = HostBound() ? host().Serial(index_) : nullptr;
        } else if ((was & MCR_OUT2) && !(mcr_ & MCR_OUT2) && device_) {
          toClose = device_;
          device_ = nullptr;
        } else if (device && (mcr_ & MCR_OUT2) && linePending_) {
          applyLine = true;  // taken at the table look-up, never programmed since
          linePending_ = false;
        }
        break;
      }
      case UART_SCR:
        scr_ = value;
        break;
      default:
        break;  // the line status and modem status registers are read-only here
    }
    divisor = divisor_;
    lcr = lcr_;
    mcr = mcr_;
  }
  if (transmit) {
    // The holding register empties as soon as the device has taken the byte.
    device->Write(value);
    return;
  }
  if (toClose) {
    // The lines go down as written, before the device is given back.
    if (applyModem) toClose->SetModemLines(mcr & MCR_DTR, mcr & MCR_RTS);
    // Closing waits for the device's thread, which may be about to take our lock.
    toClose->Close();
    return;
  }
  if (toOpen) {
    (void)Take(toOpen, true);  // no device: the line stays dead
    return;
  }
  if (applyLine && !(lcr & LCR_DLAB)) ApplyLine(device, divisor, lcr);
  if (applyModem) device->SetModemLines(mcr & MCR_DTR, mcr & MCR_RTS);
}

bool Uart::Take(SerialDevice* device, bool programmed) {
  if (!device || !device->Open(&Uart::OnByte, this)) return false;
  uint16_t divisor;
  uint8_t lcr, mcr;
  {
    std::lock_guard<std::mutex> lock(mu_);
    divisor = divisor_;
    lcr = lcr_;
    mcr = mcr_;
  }
  if (programmed) ApplyLine(device, divisor, lcr);
  device->SetModemLines(mcr & MCR_DTR, mcr & MCR_RTS);
  std::lock_guard<std::mutex> lock(mu_);
  device_ = device;
  linePending_ = !programmed;
  return true;
}

bool Uart::LookUp() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (device_) return true;
  }
  // Looked up at the start of a link, before the program sets the line: the device
  // keeps its speed until the divisor is in.
  return Take(HostBound() ? host().Serial(index_) : nullptr, false);
}

void Uart::OnByte(void* ctx, uint8_t byte) { static_cast<Uart*>(ctx)->Receive(byte); }

void Uart::Receive(uint8_t byte) {
  bool raise;
  int irq;
  uint8_t vector;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (dataReady_) overrun_ = true;  // the previous byte was never read
    rbr_ = byte;
    dataReady_ = true;
    raise = (ier_ & IER_RECEIVE) && (mcr_ & MCR_OUT2);
    irq = irq_;
    vector = vector_;
  }
  if (!raise || !pic().Unmasked(irq)) return;
  // The CPU takes the interrupt: through the vector table, on this thread.
  if (InterruptHandler handler = VectorHandler(vector)) handler();
}

}  // namespace pc
