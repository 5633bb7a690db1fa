// Reading back what a send wrote, and the radio without a time-out.
#include "radio/read_back.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "radio/freq_plan.h"
#include "radio/transfers.h"
#include "radio_fixture.h"

namespace {

class Verify : public radiotest::RadioLink {
 protected:
  // A memory of the program's own, every channel holding a frequency.
  void SetUp() override {
    RadioLink::SetUp();
    for (int r = 0; r < 100; ++r) {
      zq::MemoryImage[r].Flags = zq::FLAG_HAS_FREQ;
      zq::SetFreq(zq::MemoryImage[r], 1465200 + 250 * r);
      std::snprintf(zq::MemoryImage[r].Label, 17, "Channel %-8d", r);
    }
  }
  // A write packet for record 0x23 cut off after ten of its data bytes, long ago.
  void LeaveHalfAPacket() {
    const uint8_t start[3] = {0xCC, 0x23, 0xEE};
    int64_t t = m.host.micros;
    for (uint8_t b : start) radio.Receive(b, t);
    for (int i = 0; i < 10; ++i) radio.Receive(0x41, t);
    uint8_t echo;
    while (radio.Pop(INT64_MAX, echo)) {
    }
    m.host.Advance(5'000'000);
  }
  std::string Lines() const {
    std::string text;
    for (int i = 0; i < zq::VerifyLineCount; ++i) text += std::string(zq::VerifyLines[i]) + "\n";
    return text;
  }
};

TEST_F(Verify, WhatARadioTookWholeReadsBackTheSame) {
  ASSERT_NE(zq::SendMemory(67), 0);
  int reads = radio.reads;
  EXPECT_EQ(zq::VerifyMemory(67), 1);
  EXPECT_EQ(radio.reads - reads, 111);
  EXPECT_EQ(zq::VerifyRecordsRead, 111);
  EXPECT_EQ(Lines(), "");
  EXPECT_EQ(test::RowText(23, 10, 65), std::string(56, ' ')) << "the bar is wiped";
  ExpectPortGivenBack();
}

TEST_F(Verify, WhatTheRadioStoresOtherwiseIsNamedFieldByField) {
  ASSERT_NE(zq::SendMemory(67), 0);
  // Changed at the radio's own keys since: the stamp stays.
  std::memcpy(radio.image + 8, "AT THE KEYS     ", 16);
  radio.image[95 * 26] |= zq::FLAG_SECURE;
  radio.image[110 * 26] = 0xA3;
  EXPECT_EQ(zq::VerifyMemory(67), 1);
  EXPECT_EQ(Lines(),
            "Bank 1 channel 1: label sent \"Channel 0       \", read \"AT THE KEYS     \"\n"
            "Bank 10 channel 6: secure sent off, read on\n"
            "Header: priority channel sent bank 1 channel 1, read bank 10 channel 3\n");
}

// A radio without a time-out takes the next link's first bytes as the rest of a packet
// cut off before; the header's request of the companion's send is then not answered, so
// nothing is written until the radio is in step again, and what a send then reports
// written is there.
TEST_F(Verify, AHalfSentPacketNeverPassesForASuccessfulSend) {
  radio.faults.noTimeOut = true;
  LeaveHalfAPacket();
  int failed = 0;
  while (!zq::SendMemory(67, zq::SendStart::ReadHeaderFirst)) {
    ASSERT_LT(++failed, 3);
    EXPECT_EQ(zq::SendingRecord, -1) << "no packet begun";
    m.host.Advance(1'000'000);
  }
  EXPECT_EQ(zq::VerifyMemory(67), 1);
  EXPECT_EQ(Lines(), "");
}

TEST_F(Verify, ARadioWithItsTimeOutDropsTheHalfPacketAndReadsBackTheSame) {
  LeaveHalfAPacket();
  ASSERT_NE(zq::SendMemory(67), 0);
  EXPECT_EQ(zq::VerifyMemory(67), 1);
  EXPECT_EQ(Lines(), "");
}

TEST_F(Verify, OnlyTheRecordsAnUpdateWroteAreReadAndTheStampIsCompared) {
  ASSERT_NE(zq::SendMemory(67), 0);
  zq::SetChanged(zq::MemoryImage[42]);
  m.host.Advance(2'000'000);
  ASSERT_NE(zq::SendMemory(63), 0);
  radio.faults.stamp = "SOMETHING ELSE";
  int reads = radio.reads;
  EXPECT_EQ(zq::VerifyMemory(63), 1);
  EXPECT_EQ(radio.reads - reads, 2) << "channel 43 and the header";
  EXPECT_EQ(Lines(), "Header: stamp sent \"05MAR24 14:07:11\", read \"SOMETHING ELSE  \"\n");
}

TEST_F(Verify, ALinkThatFailsDuringTheReadBackIsReported) {
  ASSERT_NE(zq::SendMemory(67), 0);
  radio.faults.silentAfter = radio.received + 1 + 3 * 20;  // the probe and 20 requests
  EXPECT_EQ(zq::VerifyMemory(67), 0);
  EXPECT_EQ(zq::VerifyRecordsRead, 20);
  EXPECT_EQ(test::RowText(23, 12, 29), "Radio link failed!");
  ExpectPortGivenBack();
}

}  // namespace
