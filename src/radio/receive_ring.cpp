// The receive rings: filled by the interrupt handler, emptied by ReadByte.
#include "console/screen.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

ReceiveRing Rings[2];
std::atomic<bool> OverrunPending{false};

void ResetRings() {
  for (ReceiveRing& r : Rings) {
    r.writeIndex.store(0);
    r.readIndex.store(0);
  }
  // An overrun of an earlier link is not this one's.
  OverrunPending.store(false);
}

void RingPut(uint8_t byte) {
  ReceiveRing& ring = Rings[CurrentPort & 1];
  uint16_t write = ring.writeIndex.load(std::memory_order_relaxed);
  uint16_t next = uint16_t((write + 1) % RING_SIZE);
  if (next == ring.readIndex.load(std::memory_order_acquire)) {
    // Full: the byte is lost. The text is shown by the foreground, which owns the
    // screen.
    OverrunPending.store(true, std::memory_order_release);
    return;
  }
  ring.bytes[write] = byte;
  ring.writeIndex.store(next, std::memory_order_release);
}

int ReadByte(int port) {
  if (port != 0 && port != 1) return -1;
  if (OverrunPending.exchange(false, std::memory_order_acquire)) {
    ScreenPrintf("\n\aBuffer overrun!\n");
  }
  ReceiveRing& ring = Rings[port];
  uint16_t read = ring.readIndex.load(std::memory_order_relaxed);
  if (ring.writeIndex.load(std::memory_order_acquire) == read) return -1;
  uint8_t byte = ring.bytes[read];
  ring.readIndex.store(uint16_t((read + 1) % RING_SIZE), std::memory_order_release);
  return byte;
}

}  // namespace zq
