// State the serial driver's files share: port addresses, what InstallHandler saved,
// and the receive rings the interrupt handler fills.
#pragma once
#include <atomic>
#include <cstdint>

namespace zq {

// UART register offsets and bits the driver uses.
enum : uint8_t { UART_RBR = 0, UART_IER = 1, UART_LCR = 3, UART_MCR = 4, UART_LSR = 5 };
enum : uint8_t { LSR_THRE = 0x20, LSR_TEMT = 0x40 };
enum : uint8_t { MCR_DTR_RTS = 0x03, MCR_OUT2 = 0x08 };
enum : uint8_t { LCR_DLAB = 0x80 };

constexpr uint16_t PIC_COMMAND = 0x20;
constexpr uint16_t PIC_MASK = 0x21;
constexpr uint8_t PIC_EOI = 0x20;

constexpr int RING_SIZE = 128;

extern uint16_t PortBase[2];

struct PortSaveArea {
  uint16_t vectorOffset, vectorSegment;  // 0000:0000: no handler installed
  uint8_t picMask;
  uint8_t modemControl;
  uint8_t interruptEnable;
};
extern PortSaveArea PortSave[2];

// The handler alone stores bytes and advances writeIndex; ReadByte alone advances
// readIndex. The byte is stored before writeIndex is published.
struct ReceiveRing {
  uint8_t bytes[RING_SIZE];
  std::atomic<uint16_t> writeIndex;
  std::atomic<uint16_t> readIndex;
};
extern ReceiveRing Rings[2];

// Set by the handler when it had to drop a byte; the foreground shows the text.
extern std::atomic<bool> OverrunPending;

void RingPut(uint8_t byte);
void ResetRings();
// The port's interrupt vector and its mask bit at the controller.
uint8_t PortVector(int port);
uint8_t PortIrqBit(int port);

}  // namespace zq
