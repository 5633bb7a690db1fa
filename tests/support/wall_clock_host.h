// A host on real time for threaded tests and benchmarks: serial devices are real
// (a pty), the foreground sleeps in Idle until a device delivers a byte or a short
// time has passed, and everything else is inert.
#pragma once
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

#include "host/serial/forwarding_serial.h"
#include "pc/host.h"

namespace test {

class WallClockHost : public pc::Host {
 public:
  // Installs the device for COM1 (0) or COM2 (1).
  void SetSerial(int port, std::unique_ptr<pc::SerialDevice> device) {
    serial_[port & 1] = std::make_unique<WakingSerial>(this, std::move(device));
  }

  pc::LocalTime Now() override { return pc::LocalNow(); }

  void Idle(pc::Wait) override {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, std::chrono::milliseconds(2), [this] { return woken_; });
    woken_ = false;
    ++idles;
  }

  void Wake() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      woken_ = true;
    }
    cv_.notify_one();
  }

  void Output(int, const char* data, size_t n) override { out.append(data, n); }
  void Speaker(bool, uint16_t) override {}
  pc::SerialDevice* Serial(int port) override {
    return port == 0 || port == 1 ? serial_[port].get() : nullptr;
  }
  uint8_t PrinterInit() override { return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR; }
  uint8_t PrinterWrite(uint8_t) override { return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR; }

  std::string out;
  long idles = 0;

 private:
  // Passes every call on, and wakes the foreground after each byte received.
  class WakingSerial : public host::ForwardingSerial {
   public:
    WakingSerial(WallClockHost* host, std::unique_ptr<pc::SerialDevice> inner)
        : ForwardingSerial(*inner), host_(host), owned_(std::move(inner)) {}
    bool Open(ReceiveFn fn, void* ctx) override {
      fn_ = fn;
      ctx_ = ctx;
      return inner().Open(&WakingSerial::Thunk, this);
    }

   private:
    static void Thunk(void* ctx, uint8_t byte) {
      auto* self = static_cast<WakingSerial*>(ctx);
      self->fn_(self->ctx_, byte);
      self->host_->Wake();
    }
    WallClockHost* host_;
    std::unique_ptr<pc::SerialDevice> owned_;
    ReceiveFn fn_ = nullptr;
    void* ctx_ = nullptr;
  };

  std::mutex mu_;
  std::condition_variable cv_;
  bool woken_ = false;
  std::unique_ptr<pc::SerialDevice> serial_[2];
};

}  // namespace test
