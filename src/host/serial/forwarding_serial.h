// A serial device that hands every call on to another: the base of the devices that
// watch a link go by (the trace, the link log), which override only what they watch, so
// that nothing said to or by the device underneath is lost on the way.
#pragma once
#include <cstdint>
#include <string>

#include "pc/host.h"

namespace host {

class ForwardingSerial : public pc::SerialDevice {
 public:
  explicit ForwardingSerial(pc::SerialDevice& inner) : inner_(inner) {}

  bool Present() const override { return inner_.Present(); }
  bool Open(ReceiveFn fn, void* ctx) override { return inner_.Open(fn, ctx); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) override {
    inner_.SetFormat(baud, dataBits, parity, stopBits);
  }
  void SetModemLines(bool dtr, bool rts) override { inner_.SetModemLines(dtr, rts); }
  bool Write(uint8_t byte) override { return inner_.Write(byte); }
  bool Drained() override { return inner_.Drained(); }
  bool Alive() const override { return inner_.Alive(); }
  std::string Problem() const override { return inner_.Problem(); }
  std::string Path() const override { return inner_.Path(); }
  void EndingCleanly(int64_t settleUs) override { inner_.EndingCleanly(settleUs); }
  int64_t LateBytesDue() const override { return inner_.LateBytesDue(); }

 protected:
  pc::SerialDevice& inner() const { return inner_; }

 private:
  pc::SerialDevice& inner_;
};

}  // namespace host
