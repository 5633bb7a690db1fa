#include "host/trace/link_watch.h"

#include <cstddef>
#include <string>
#include <utility>

#include "host/serial/forwarding_serial.h"

namespace host {

namespace {
constexpr uint8_t kRead = 0xDD, kWrite = 0xCC;
constexpr size_t kRequestSize = 3, kPacketSize = 21, kAnswerSize = 18;

class WatchedSerial : public ForwardingSerial {
 public:
  WatchedSerial(pc::SerialDevice& inner, std::unique_ptr<pc::SerialDevice> owned, LinkLog& log)
      : ForwardingSerial(inner), owned_(std::move(owned)), log_(log) {}
  ~WatchedSerial() override { Close(); }

  bool Open(ReceiveFn fn, void* ctx) override {
    if (inner().IsOpen()) return true;
    fn_ = fn;
    ctx_ = ctx;
    // There before the device's thread starts, which may deliver a byte at once; in the
    // log only once the device is taken.
    link_ = std::make_shared<Link>();
    if (!inner().Open(&WatchedSerial::OnByte, this)) {
      link_.reset();
      return false;
    }
    log_.Opened(link_);
    return true;
  }
  void Close() override {
    if (!inner().IsOpen()) return;
    inner().Close();  // its thread has delivered its last byte
    if (link_) link_->Closed();
    link_.reset();
  }
  bool Write(uint8_t byte) override {
    if (link_) link_->Sent(byte);
    return inner().Write(byte);
  }

 private:
  static void OnByte(void* ctx, uint8_t byte) {
    auto* self = static_cast<WatchedSerial*>(ctx);
    if (self->link_) self->link_->Received(byte);
    self->fn_(self->ctx_, byte);
  }

  std::unique_ptr<pc::SerialDevice> owned_;
  LinkLog& log_;
  std::shared_ptr<Link> link_;  // while open
  ReceiveFn fn_ = nullptr;
  void* ctx_ = nullptr;
};
}  // namespace

std::vector<LinkSummary> LinkLog::Take() {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<LinkSummary> out;
  std::vector<std::shared_ptr<Link>> open;
  for (const std::shared_ptr<Link>& link : links_) {
    out.push_back(link->Summary());
    if (out.back().open) open.push_back(link);  // goes on being counted
  }
  links_.swap(open);
  return out;
}

void LinkLog::Opened(std::shared_ptr<Link> link) {
  std::lock_guard<std::mutex> lock(mu_);
  links_.push_back(std::move(link));
}

LinkSummary Link::Summary() const {
  std::lock_guard<std::mutex> lock(mu_);
  return summary_;
}

void Link::Closed() {
  std::lock_guard<std::mutex> lock(mu_);
  summary_.open = false;
}

void Link::Sent(uint8_t byte) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!summary_.open) return;
  // The program sends a read request (0xDD, 3 bytes), a write packet (0xCC, 21) or a
  // byte of its own (the probe, the unlock byte), whose echo nothing waits for.
  if (frameLength_ == 0 || frameLength_ >= frameSize_) {
    frame_ = byte;
    frameLength_ = 0;
    frameSize_ = byte == kRead ? kRequestSize : byte == kWrite ? kPacketSize : 1;
    if (byte == kRead) ++summary_.readsBegun;
    if (byte == kWrite) ++summary_.writesBegun;
  }
  ++frameLength_;
  if (frame_ != kRead && frame_ != kWrite) return;
  bool last = frameLength_ == frameSize_;
  expected_.push_back({true, byte, uint8_t(last && frame_ == kWrite ? kWrite : 0)});
  if (last && frame_ == kRead) {
    for (size_t i = 1; i <= kAnswerSize; ++i) {
      expected_.push_back({false, 0, uint8_t(i == kAnswerSize ? kRead : 0)});
    }
  }
}

void Link::Received(uint8_t byte) {
  std::lock_guard<std::mutex> lock(mu_);
  // Before the first request, the probe's echo; a byte nothing waits for counts for none.
  if (!summary_.open || broken_ || next_ >= expected_.size()) return;
  Expected e = expected_[next_++];
  if (next_ == expected_.size()) {
    expected_.clear();
    next_ = 0;
  }
  if (e.echo && byte != e.byte) {
    summary_.wrongEcho = true;
    broken_ = true;  // the program gives up the transfer here too
    return;
  }
  if (e.frame == kRead) ++summary_.readsDone;
  if (e.frame == kWrite) ++summary_.writesDone;
}

LinkLog& Links() {
  static LinkLog log;
  return log;
}

std::unique_ptr<pc::SerialDevice> MakeWatched(std::unique_ptr<pc::SerialDevice> device,
                                              LinkLog& log) {
  if (!device) return device;
  pc::SerialDevice& inner = *device;
  return std::make_unique<WatchedSerial>(inner, std::move(device), log);
}

std::unique_ptr<pc::SerialDevice> MakeWatched(pc::SerialDevice& device, LinkLog& log) {
  return std::make_unique<WatchedSerial>(device, nullptr, log);
}

}  // namespace host
