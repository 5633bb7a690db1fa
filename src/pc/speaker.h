// Timer channel 2 (ports 42h, 43h) and the system control port 61h: the PC speaker.
// Every change of the audible state is recorded, so tests can check what sounded.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/ports.h"

namespace pc {

struct ToneEvent {
  bool on;           // speaker switched on (gate and data both set) or off
  uint16_t divisor;  // timer channel 2 count at that moment
  uint32_t tick;     // BIOS tick count at the change
};

class Speaker : public PortDevice {
 public:
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void Reset();

  uint8_t port61() const { return port61_; }
  uint16_t divisor() const { return divisor_; }
  uint8_t mode() const { return mode_; }
  bool sounding() const { return (port61_ & 3) == 3; }
  const std::vector<ToneEvent>& log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  void Changed();
  uint8_t port61_ = 0x30;  // bits 4-5 toggle on real hardware; start as read at boot
  uint16_t divisor_ = 0;
  uint8_t mode_ = 0;
  bool lowNext_ = true;
  uint16_t latch_ = 0;
  bool wasSounding_ = false;
  std::vector<ToneEvent> log_;
};

Speaker& speaker();

// The CGA status register at 3DAh: bit 0 (display enable off / retrace) toggles on
// every read so that retrace waits end at once.
class CgaStatus : public PortDevice {
 public:
  uint8_t In(uint16_t) override { return value_ ^= 0x09; }
  void Out(uint16_t, uint8_t) override {}
  void Reset() { value_ = 0; }
  int reads = 0;

 private:
  uint8_t value_ = 0;
};

CgaStatus& cgaStatus();

}  // namespace pc
