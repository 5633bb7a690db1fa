// The radio's side of the serial link: its memory (in the program's ".DAT" layout),
// the echo of every byte, answers to read requests, write packets and the keyboard
// unlock byte, with the timing of a real line. Time is whatever clock the caller
// uses, in microseconds; Receive is told when each byte was written to the line, and
// Pop hands out what the radio sends once it is due.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace virtualradio {

constexpr int kImageSize = 2886;
constexpr int kRecordSize = 26;
constexpr int kHeaderRecord = 110;

// The link failures the program must survive.
struct Faults {
  bool noAnswer = false;     // dead radio: nothing comes back at all
  int echoOnlyProbe = 0;     // K > 0: of the probe zeros, the first K - 1 are ignored
  int lateEchoMs = 0;        // every echo this much late
  int64_t wrongEchoAt = 0;   // N > 0: the N-th byte received (from 1) is echoed wrong
  int64_t silentAfter = -1;  // N >= 0: silent after N bytes received (a pulled cable)
  bool shortAnswer = false;  // answers carry 17 bytes instead of 18
  bool badPriority = false;  // the header answer's priority is 0x20
  std::string stamp;         // non-empty: the header answer carries this stamp
  bool noTimeOut = false;    // a half-sent packet is completed by the next link's bytes
  // A noisy line: each byte received and each byte sent has one bit flipped with this
  // probability, reproducibly from noiseSeed.
  double noise = 0;
  uint64_t noiseSeed = 1;
};

class Radio {
 public:
  Radio();

  uint8_t image[kImageSize];
  Faults faults;
  // 0: unpaced, every byte due at once.
  void SetBaud(uint32_t baud);
  int64_t ByteTime() const { return byteTime_; }

  void Receive(uint8_t byte, int64_t now);
  // The next byte the radio sends, if it is due by now.
  bool Pop(int64_t now, uint8_t& byte);
  // When the next byte is due, or -1 when none is queued.
  int64_t NextDue() const;

  // Called after each accepted write packet (the image has changed).
  std::function<void()> onImageWritten;

  // What happened on the link, for tests.
  int64_t received = 0;
  int probes = 0, reads = 0, writes = 0, unlocks = 0;
  std::vector<uint8_t> writeAddresses;  // in the order written

  // The image's defaults: every channel empty and locked out, bank labels, priority
  // channel 1 of bank 1, only bank 1 enabled, no stamp.
  void ResetImage();

 private:
  enum class State { Idle, ReadAddress, ReadEnd, WriteAddress, WriteEnd, WriteData };
  void Send(uint8_t byte, int64_t earliest);
  uint8_t Noisy(uint8_t byte);
  void Answer(uint8_t address);
  void Accept(uint8_t address, const uint8_t data[18]);

  State state_ = State::Idle;
  uint8_t address_ = 0;
  uint8_t data_[18] = {};
  int dataCount_ = 0;
  bool hadPacket_ = false;  // a packet since the last zero: the next zero is the unlock
  int probeZeros_ = 0;
  int64_t byteTime_ = 0;
  int64_t inboundFree_ = 0, outboundFree_ = 0;
  int64_t lastHeard_ = -1;  // when the last byte came in
  std::deque<std::pair<int64_t, uint8_t>> out_;
  std::mt19937_64 noise_;
  uint64_t noiseSeeded_ = 0;  // the seed noise_ was started from, plus one (0: not yet)
};

// The record index an address stands for when read (0x01 is the header) or written
// (0x00 is the header); -1 for none.
int RecordOfReadAddress(uint8_t address);
int RecordOfWriteAddress(uint8_t address);

// The image file: 2886 bytes, or false. Saving writes a new file and renames it over.
bool LoadImageFile(const std::string& path, uint8_t image[kImageSize]);
bool SaveImageFile(const std::string& path, const uint8_t image[kImageSize]);

}  // namespace virtualradio
