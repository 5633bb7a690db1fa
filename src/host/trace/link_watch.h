// What each link did, told from its bytes as they go by, with the radio's echo rule: every
// byte sent comes back as it was sent, and a read request's echo is followed by the
// record's 18 bytes. The history's notes say from it whether a transfer came to its end,
// so the system needs to tell the host nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pc/host.h"

namespace host {

// A whole memory: its 110 channel and bank records and the header.
constexpr int kRecordsOfAMemory = 111;

struct LinkSummary {
  int readsBegun = 0, readsDone = 0;    // read requests, and those answered in full
  int writesBegun = 0, writesDone = 0;  // write packets, and those the radio echoed whole
  bool wrongEcho = false;               // a byte came back other than it was sent
  bool open = true;                     // the device has not been closed yet

  // Every record of a memory read, each in full.
  bool WholeMemoryRead() const {
    return !wrongEcho && readsDone >= kRecordsOfAMemory && readsBegun == readsDone;
  }
  // Every write packet begun reached the radio whole (false when none was begun).
  bool AllWritten() const { return !wrongEcho && writesBegun > 0 && writesBegun == writesDone; }
};

// One link's bytes, judged as they go by; the device's receiving thread and the
// foreground both tell it.
class Link {
 public:
  void Sent(uint8_t byte);
  void Received(uint8_t byte);
  void Closed();
  LinkSummary Summary() const;

 private:
  struct Expected {
    bool echo;      // else any byte of an answer
    uint8_t byte;   // the echo's
    uint8_t frame;  // on the frame's last byte (0xDD, 0xCC): the frame is whole once it comes
  };

  mutable std::mutex mu_;
  LinkSummary summary_;
  std::vector<Expected> expected_;
  size_t next_ = 0;         // in expected_
  uint8_t frame_ = 0;       // the first byte of the frame being sent: 0xDD, 0xCC or other
  size_t frameLength_ = 0;  // its bytes so far
  size_t frameSize_ = 1;    // and how many it has
  bool broken_ = false;     // an echo was wrong: the rest of the link judges nothing
};

// The links of the watched devices, in the order they were opened; each device judges
// its own.
class LinkLog {
 public:
  // The links since the last Take; one still open is in it as it stands, and in the next
  // Take again as it stands then.
  std::vector<LinkSummary> Take();
  // A link has begun; its device tells it its bytes.
  void Opened(std::shared_ptr<Link> link);

 private:
  std::mutex mu_;
  std::vector<std::shared_ptr<Link>> links_;
};

// The log of every device MakeWatched gave.
LinkLog& Links();

// The device, its links noted in the log.
std::unique_ptr<pc::SerialDevice> MakeWatched(std::unique_ptr<pc::SerialDevice> device,
                                              LinkLog& log = Links());
// The same around a device that stays its owner's (a test's).
std::unique_ptr<pc::SerialDevice> MakeWatched(pc::SerialDevice& device, LinkLog& log = Links());

}  // namespace host
