#include "radio/link.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "radio_fixture.h"

namespace {

using radiotest::RadioLink;

class Link : public RadioLink {};

TEST_F(Link, ProbeAnswersOnTheKthByteOnly) {
  struct Case {
    int k;
    int open;
    int probesSent;
  } cases[] = {{1, 0, 1}, {3, 0, 3}, {4, 0, 4}, {5, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    m.Reboot();
    SetUp();
    radio = virtualradio::Radio();
    radio.faults.echoOnlyProbe = c.k;
    line().sent.clear();
    EXPECT_EQ(zq::OpenLink(61), c.open);
    EXPECT_EQ(line().sent, std::vector<uint8_t>(size_t(c.probesSent), 0));
    if (c.open == 0) {
      EXPECT_EQ(test::RowText(23, 12, 55), std::string(44, ' '));
      EXPECT_EQ(zq::LinkOpen, 1);
      EXPECT_TRUE(line().dtr && line().rts);
      zq::CloseLink(61);
    } else {
      EXPECT_EQ(test::RowText(23, 12, 55), "Attempting to link to radio... Unsuccessful!");
      for (int col = 12; col <= 55; ++col) ASSERT_EQ(test::AttrAt(23, col), 0x0E) << col;
    }
    ExpectPortGivenBack();
  }
}

// The time-out counts only the millisecond part of the clock, so it must carry over a
// change of second.
TEST_F(Link, ReceiveTimesOutAfter250MsWhereverInTheSecondItStarts) {
  for (int startMs : {0, 740, 900, 990}) {
    SCOPED_TRACE(startMs);
    m.host.start.micro = startMs * 1000;
    m.Reboot();
    SetUp();
    ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
    int64_t t0 = m.host.micros;
    uint8_t byte;
    EXPECT_EQ(zq::ReceiveByte(&byte), 0);
    int64_t waited = m.host.micros - t0;
    EXPECT_GT(waited, 250'000);
    EXPECT_LE(waited, 270'000);
    zq::RestorePort(0);
  }
}

TEST_F(Link, LateEchoIsTakenByTheNextByte) {
  radio.faults.lateEchoMs = 300;
  ASSERT_EQ(zq::OpenLink(61), 0) << "the first zero's late echo answers the second";
  EXPECT_EQ(line().sent.size(), 2u);
  // The second zero's echo is still on its way: it is what the next byte gets back.
  const uint8_t request[3] = {0xDD, 0x01, 0xEE};
  EXPECT_EQ(zq::SendChecked(request, 3), 0);
  EXPECT_EQ(line().sent.size(), 3u) << "no byte after the mismatch";
  zq::CloseLink(61);
  ExpectPortGivenBack();
}

TEST_F(Link, EchoRule) {
  ASSERT_EQ(zq::OpenLink(63), 0);
  line().sent.clear();
  const uint8_t one = 0x42;
  // Nothing is awaited for a single byte; its echo is taken by the next call.
  radio.faults.silentAfter = radio.received + 2;  // echoes 0x42 and 0x01 only
  EXPECT_EQ(zq::SendChecked(&one, 1), 1);
  EXPECT_EQ(line().sent, std::vector<uint8_t>{0x42});
  const uint8_t two[2] = {0x01, 0x02};
  EXPECT_EQ(zq::SendChecked(two, 2), 1) << "takes the echo of 0x42 first";
  EXPECT_EQ(zq::CollectEcho(), 0) << "the radio has fallen silent";
  EXPECT_EQ(zq::CollectEcho(), 1) << "nothing pending any more";
  zq::CloseLink(63);
}

TEST_F(Link, WrongEchoMidPacketStopsThePacket) {
  ASSERT_EQ(zq::OpenLink(67), 0);
  line().sent.clear();
  radio.faults.wrongEchoAt = radio.received + 3;
  uint8_t packet[21];
  for (int i = 0; i < 21; ++i) packet[i] = uint8_t(0xA0 + i);
  EXPECT_EQ(zq::SendChecked(packet, 21), 0);
  EXPECT_EQ(line().sent, std::vector<uint8_t>(packet, packet + 3));
  zq::CloseLink(67);
  ExpectPortGivenBack();
}

// Closed, or given back at once when the program is ended mid-transfer.
TEST_F(Link, UnlockByteOnCloseAndOnAbort) {
  for (void (*close)() : {+[] { zq::CloseLink(61); }, +[] { zq::AbortLink(); }}) {
    zq::Config.PortFlags = zq::CFG_UNLOCK_KEYBOARD;
    ASSERT_EQ(zq::OpenLink(61), 0);
    size_t before = line().sent.size();
    close();
    EXPECT_EQ(line().sent.size(), before + 1);
    EXPECT_EQ(line().sent.back(), 0);
    ExpectPortGivenBack();
  }
}

// What a transfer broken off just before left coming down the line (the rest of an
// answer, late echoes) is dropped before the probe, which the radio then answers.
TEST_F(Link, TheLineFallsSilentBeforeTheProbe) {
  int64_t until = m.host.micros + 150'000, next = m.host.micros;
  line().onWrite = [&](uint8_t b) {
    if (m.host.micros < until) line().Deliver(0x55);  // ahead of any echo
    radio.Receive(b, m.host.micros);
    Drain(m.host.micros);
  };
  line().onIdle = [&](int64_t t) {
    while (t < until && t >= next) {
      line().Deliver(0x55);
      next += 8'000;
    }
    Drain(t);
  };
  EXPECT_EQ(zq::OpenLink(61), 0);
  EXPECT_EQ(line().sent, std::vector<uint8_t>{0}) << "the first probe byte answered";
  zq::CloseLink(61);
  ExpectPortGivenBack();
}

// The probe follows the opening as soon as the line may carry nothing left over: at
// once after a clean end, when the last link's late echo is due, or after a quiet
// window of 20 ms and three byte-times (45 ms at 1200 baud) timed to the microsecond,
// not in the DOS clock's 10 ms steps; every wait through the idle service.
TEST_F(Link, TheProbeWaitsOnlyForWhatTheLastLinkLeft) {
  struct Case {
    int64_t lateBytesDue;
    int64_t least, most;  // microseconds from the opening to the first probe byte
  } cases[] = {{0, 0, 0}, {12'000, 12'000, 12'500}, {-1, 45'000, 45'500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lateBytesDue);
    m.Reboot();
    SetUp();
    line().lateBytesDue = c.lateBytesDue;
    int64_t opened = m.host.micros, probed = -1;
    line().onWrite = [&](uint8_t b) {
      if (probed < 0) probed = m.host.micros;
      radio.Receive(b, m.host.micros);
      Drain(m.host.micros);
    };
    int64_t idles = m.host.idles, timedIdles = m.host.idlesUntil;
    ASSERT_EQ(zq::OpenLink(61), 0);
    EXPECT_GE(probed - opened, c.least);
    EXPECT_LE(probed - opened, c.most);
    if (c.lateBytesDue) {
      EXPECT_GT(m.host.idlesUntil - timedIdles, 0);
      EXPECT_LE(m.host.idles - idles, 50 + (m.host.idlesUntil - timedIdles)) << "no busy wait";
    }
    zq::CloseLink(61);
  }
}

// Only a link whose every echo and answer came, on time and as sent, tells the line it
// ends cleanly: with the unlock byte, its echo is given the quiet window to come.
TEST_F(Link, ACleanEndIsToldOnlyAfterACompleteExchange) {
  const uint8_t request[3] = {0xDD, 0x01, 0xEE};
  struct Case {
    const char* what;
    uint8_t portFlags;
    std::function<void()> link;
    void (*close)();
    std::vector<int64_t> told;
  } cases[] = {
      {"a complete exchange", 0, [] {}, [] { zq::CloseLink(61); }, {0}},
      {"and the unlock byte", zq::CFG_UNLOCK_KEYBOARD, [] {}, [] { zq::CloseLink(61); }, {45'000}},
      {"an echo still pending",
       0,
       [&] { zq::SendChecked(request, 3); },
       [] { zq::CloseLink(61); },
       {}},
      {"an echo that never came",
       0,
       [&] {
         radio.faults.silentAfter = radio.received + 1;
         zq::SendChecked(request, 3);
       },
       [] { zq::CloseLink(61); },
       {}},
      {"a wrong echo",
       0,
       [&] {
         radio.faults.wrongEchoAt = radio.received + 1;
         zq::SendChecked(request, 3);
       },
       [] { zq::CloseLink(61); },
       {}},
      {"broken off by a signal", 0, [] {}, [] { zq::AbortLink(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.Reboot();
    SetUp();
    radio = virtualradio::Radio();
    zq::Config.PortFlags = c.portFlags;
    line().cleanEnds.clear();
    ASSERT_EQ(zq::OpenLink(61), 0);
    c.link();
    c.close();
    EXPECT_EQ(line().cleanEnds, c.told);
    ExpectPortGivenBack();
  }
  // A radio that never answered the probe leaves the line unknown too.
  line().cleanEnds.clear();
  radio.faults.noAnswer = true;
  EXPECT_EQ(zq::OpenLink(61), 1);
  EXPECT_TRUE(line().cleanEnds.empty());
}

TEST_F(Link, RefusedConfigurationsTouchNothing) {
  struct Case {
    uint8_t baudCode, portFlags;
    bool present;
  } cases[] = {{9, 0, true}, {255, 0, true}, {4, 2, true}, {4, 0x0F, true}, {4, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.baudCode) * 1000 + c.portFlags);
    line().present = c.present;
    m.Reboot();
    SetUp();
    zq::Config.BaudCode = c.baudCode;
    zq::Config.PortFlags = c.portFlags;
    uint16_t divisor = pc::uart(0).divisor();
    EXPECT_EQ(zq::OpenLink(61), 1);
    EXPECT_EQ(test::RowText(23, 12, 45), "Failure to initialize serial port!");
    EXPECT_TRUE(line().sent.empty());
    EXPECT_EQ(line().opens, 0);
    EXPECT_EQ(pc::uart(0).divisor(), divisor);
    ExpectPortGivenBack();
    line().present = true;
  }
}

// The message row carries the failure text alone; the host's reason for a port it could
// not give is kept for the exit, once for each reason, with the port's device.
TEST_F(Link, APortTheHostCannotGiveKeepsWhyOffTheMessageRow) {
  line().present = false;
  line().path = "/dev/ttyUSB0";
  m.Reboot();
  SetUp();
  for (const char* why : {"in use by zq5270 (pid 77)", "in use by zq5270 (pid 77)", "not\athere"}) {
    line().problem = why;
    EXPECT_EQ(zq::OpenLink(61), 1);
    EXPECT_EQ(test::RowText(23, 12, 80),
              "Failure to initialize serial port!" + std::string(35, ' '));
  }
  ASSERT_EQ(zq::PortProblemCount, 2);
  EXPECT_STREQ(zq::PortProblems[0], "COM1 (/dev/ttyUSB0): in use by zq5270 (pid 77)");
  EXPECT_STREQ(zq::PortProblems[1], "COM1 (/dev/ttyUSB0): not?there");
  ExpectPortGivenBack();
}

TEST_F(Link, AbortGivesThePortBackAtOnce) {
  ASSERT_EQ(zq::OpenLink(61), 0);
  zq::AbortLink();
  ExpectPortGivenBack();
  zq::AbortLink();  // nothing open: nothing to do
  zq::CloseLink(61);
  EXPECT_EQ(zq::LinkOpen, 0);
}

}  // namespace
