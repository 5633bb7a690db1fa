#include "virtualradio/radio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace virtualradio {

namespace {
constexpr int64_t kAbandonAfter = 1'000'000;  // microseconds
}  // namespace

Radio::Radio() { ResetImage(); }

void Radio::ResetImage() {
  std::memset(image, 0, sizeof image);
  for (int r = 0; r < 100; ++r) {
    uint8_t* rec = image + r * kRecordSize;
    rec[0] = 0x10;
    std::memset(rec + 8, ' ', 16);
  }
  for (int b = 0; b < 10; ++b) {
    char label[17];
    std::snprintf(label, sizeof label, "   BANK %d       ", (b + 1) % 10);
    std::memcpy(image + (100 + b) * kRecordSize + 8, label, 16);
  }
  uint8_t* header = image + kHeaderRecord * kRecordSize;
  header[0] = 0x11;
  header[24] = 1;
}

void Radio::SetBaud(uint32_t baud) { byteTime_ = baud ? 10'000'000 / baud : 0; }

// The generator starts from the seed the first time it is needed, so a seed set after
// construction (as the tool and the tests do) still gives the same flips.
uint8_t Radio::Noisy(uint8_t byte) {
  if (faults.noise <= 0) return byte;
  if (noiseSeeded_ != faults.noiseSeed + 1) {
    noise_.seed(faults.noiseSeed);
    noiseSeeded_ = faults.noiseSeed + 1;
  }
  if (std::uniform_real_distribution<double>(0, 1)(noise_) >= faults.noise) return byte;
  return uint8_t(byte ^ (1u << std::uniform_int_distribution<int>(0, 7)(noise_)));
}

void Radio::Send(uint8_t byte, int64_t earliest) {
  byte = Noisy(byte);
  int64_t due = std::max(earliest, outboundFree_) + byteTime_;
  outboundFree_ = due;
  out_.emplace_back(due, byte);
}

bool Radio::Pop(int64_t now, uint8_t& byte) {
  if (out_.empty() || out_.front().first > now) return false;
  byte = out_.front().second;
  out_.pop_front();
  return true;
}

int64_t Radio::NextDue() const { return out_.empty() ? -1 : out_.front().first; }

void Radio::Receive(uint8_t byte, int64_t now) {
  ++received;
  if (faults.noAnswer) return;
  byte = Noisy(byte);
  if (faults.silentAfter >= 0 && received > faults.silentAfter) return;
  // A request or packet that stopped part-way is dropped after a pause; otherwise the
  // next link's bytes would complete it and land in the wrong record. A live link never
  // pauses this long: the program gives up on an echo after a quarter of a second.
  if (!faults.noTimeOut && state_ != State::Idle && lastHeard_ >= 0 &&
      now - lastHeard_ > kAbandonAfter + 2 * byteTime_) {
    state_ = State::Idle;
  }
  lastHeard_ = now;
  // The byte is in once it has crossed the line; the echo crosses back after it.
  int64_t arrived = std::max(now, inboundFree_) + byteTime_;
  inboundFree_ = arrived;

  bool echo = true;
  bool answer = false;
  switch (state_) {
    case State::Idle:
      if (byte == 0x00) {
        if (hadPacket_) {
          ++unlocks;
          hadPacket_ = false;
          probeZeros_ = 0;
        } else {
          ++probes;
          ++probeZeros_;
          if (faults.echoOnlyProbe > 0 && probeZeros_ < faults.echoOnlyProbe) echo = false;
        }
      } else if (byte == 0xDD) {
        state_ = State::ReadAddress;
      } else if (byte == 0xCC) {
        state_ = State::WriteAddress;
      }
      break;
    case State::ReadAddress:
      address_ = byte;
      state_ = State::ReadEnd;
      break;
    case State::ReadEnd:
      answer = byte == 0xEE;
      state_ = State::Idle;
      break;
    case State::WriteAddress:
      address_ = byte;
      state_ = State::WriteEnd;
      break;
    case State::WriteEnd:
      state_ = byte == 0xEE ? State::WriteData : State::Idle;
      dataCount_ = 0;
      break;
    case State::WriteData:
      data_[dataCount_++] = byte;
      if (dataCount_ == 18) {
        state_ = State::Idle;
        Accept(address_, data_);
        hadPacket_ = true;
      }
      break;
  }
  if (echo) {
    uint8_t back = received == faults.wrongEchoAt ? uint8_t(byte ^ 0x5A) : byte;
    Send(back, arrived + int64_t(faults.lateEchoMs) * 1000);
  }
  if (answer) {
    Answer(address_);
    hadPacket_ = true;
  }
}

}  // namespace virtualradio
