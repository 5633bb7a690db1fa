// What the link log makes of a link's bytes: a request is read in full only when its
// three echoes came back as sent and its 18 bytes followed; a packet is written whole only
// when its 21 echoes came back as sent.
#include "host/trace/link_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Bytes the program sends (out) or the radio does.
struct Step {
  bool out;
  std::vector<uint8_t> bytes;
};
std::vector<uint8_t> Packet(uint8_t address) {
  std::vector<uint8_t> p(21, 0x41);
  p[0] = 0xCC;
  p[1] = address;
  p[2] = 0xEE;
  return p;
}
const std::vector<uint8_t> kRequest = {0xDD, 0x11, 0xEE};
const std::vector<uint8_t> kAnswer(18, 0x20);

TEST(LinkWatch, ReadsAndWritesCountOnlyWhenTheRadioAnsweredThemInFull) {
  std::vector<uint8_t> packet = Packet(0x11), wrong = packet;
  wrong[20] ^= 1;
  std::vector<uint8_t> cut(packet.begin(), packet.begin() + 20);
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int readsBegun, readsDone, writesBegun, writesDone;
    bool wrongEcho;
  } cases[] = {
      {"the probe's echoes before the request count for nothing",
       {{true, {0}}, {false, {0, 0}}, {true, kRequest}, {false, kRequest}, {false, kAnswer}},
       1,
       1,
       0,
       0,
       false},
      {"an answer cut short",
       {{true, kRequest}, {false, kRequest}, {false, std::vector<uint8_t>(17, 0x20)}},
       1,
       0,
       0,
       0,
       false},
      {"a request echoed wrong",
       {{true, kRequest}, {false, {0xDD, 0x12, 0xEE}}, {false, kAnswer}},
       1,
       0,
       0,
       0,
       true},
      {"two packets, both echoed",
       {{true, packet}, {false, packet}, {true, packet}, {false, packet}, {true, {0}}},
       0,
       0,
       2,
       2,
       false},
      {"the last echo missing", {{true, packet}, {false, cut}}, 0, 0, 1, 0, false},
      {"the last echo wrong", {{true, packet}, {false, wrong}}, 0, 0, 1, 0, true},
      {"a packet broken off after its first bytes, then the unlock byte",
       {{true, {0xCC, 0x11}}, {false, {0xCC, 0x11}}, {true, {0}}, {false, {0}}},
       0,
       0,
       1,
       0,
       false},
  };
  for (const Case& c : cases) {
    host::LinkLog log;
    auto link = std::make_shared<host::Link>();
    log.Opened(link);
    for (const Step& s : c.steps) {
      for (uint8_t b : s.bytes) s.out ? link->Sent(b) : link->Received(b);
    }
    link->Closed();
    std::vector<host::LinkSummary> links = log.Take();
    ASSERT_EQ(links.size(), 1u) << c.what;
    const host::LinkSummary& l = links[0];
    EXPECT_EQ(l.readsBegun, c.readsBegun) << c.what;
    EXPECT_EQ(l.readsDone, c.readsDone) << c.what;
    EXPECT_EQ(l.writesBegun, c.writesBegun) << c.what;
    EXPECT_EQ(l.writesDone, c.writesDone) << c.what;
    EXPECT_EQ(l.wrongEcho, c.wrongEcho) << c.what;
    EXPECT_FALSE(l.open) << c.what;
    EXPECT_TRUE(log.Take().empty()) << c.what;
  }
}

TEST(LinkWatch, AWholeMemoryIsEveryRecordReadAndALinkStillOpenIsTakenAsItStands) {
  host::LinkLog log;
  auto link = std::make_shared<host::Link>();
  log.Opened(link);
  for (int r = 0; r < host::kRecordsOfAMemory; ++r) {
    if (r == 1) {
      std::vector<host::LinkSummary> early = log.Take();
      ASSERT_EQ(early.size(), 1u);
      EXPECT_TRUE(early[0].open);
      EXPECT_EQ(early[0].readsDone, 1);
      EXPECT_FALSE(early[0].WholeMemoryRead());
    }
    for (uint8_t b : kRequest) link->Sent(b);
    for (uint8_t b : kRequest) link->Received(b);
    for (uint8_t b : kAnswer) link->Received(b);
  }
  link->Closed();
  std::vector<host::LinkSummary> links = log.Take();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links[0].WholeMemoryRead());
  EXPECT_FALSE(links[0].AllWritten());  // nothing was written
  // A closed link is taken once, and counts nothing more.
  link->Sent(0xDD);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(link->Summary().readsBegun, host::kRecordsOfAMemory);
}

}  // namespace
