/*
 * Runs the serial driver against an emulated PC. InitPort programs the UART, hooks the interrupt
 * and opens the line; bytes given to the fake line with Deliver run the handler at once, and
 * ReadByte then takes what it stored. RestorePort undoes the hook. An InitPort that succeeds needs
 * a RestorePort before the next one on that port, which would otherwise return -2.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/dos.h"
#include "pc/pic.h"
#include "pc/ports.h"
#include "pc/uart.h"
#include "radio/serial_port.h"
#include "support/machine.h"

namespace {

uint16_t VectorOffset(uint8_t n) {
  uint16_t seg, off;
  pc::DosGetVector(n, seg, off);
  return off;
}

// Rates are in tenths of a bit per second, and the divisor is 1152000 / rate without its fraction:
// 12000 gives 96 and 1100 gives 1047.
TEST(SerialDriver, DivisorsForEveryRate) {
  test::TestMachine m;
  struct Case {
    int32_t rate;
    uint16_t divisor;
  } cases[] = {{1100, 1047}, {1500, 768}, {3000, 384}, {6000, 192}, {12000, 96},
               {24000, 48},  {48000, 24}, {96000, 12}, {192000, 6}};
  for (const Case& c : cases) {
    ASSERT_EQ(zq::InitPort(0, c.rate, 0, 0, 3), 0) << c.rate;
    EXPECT_EQ(pc::uart(0).divisor(), c.divisor) << c.rate;
    EXPECT_EQ(pc::uart(0).lcr(), 0x03);
    EXPECT_EQ(m.host.serial[0].baud, uint32_t(c.rate / 10));
    ASSERT_EQ(zq::RestorePort(0), 0);
  }
}

TEST(SerialDriver, RefusalsTouchNothing) {
  test::TestMachine m;
  m.host.serial[1].present = false;
  m.Reboot();
  // Bits 3 and 4 are set, so both serial interrupts start masked and a stray unmasking would show
  // when the mask is read back.
  pc::outp(0x21, 0x9C);
  for (int port : {-1, 2, 15}) EXPECT_EQ(zq::InitPort(port, 12000, 0, 0, 3), -1) << port;
  EXPECT_EQ(zq::InitPort(1, 12000, 0, 0, 3), -1) << "BIOS table holds 0 for COM2";
  EXPECT_EQ(pc::inp(0x21), 0x9C);
  EXPECT_EQ(VectorOffset(0x0B), 0xFF0B);
  EXPECT_EQ(VectorOffset(0x0C), 0xFF0C);
  EXPECT_EQ(pc::uart(0).lcr(), 0x03);
  EXPECT_EQ(pc::uart(0).divisor(), 12);
  EXPECT_EQ(zq::RestorePort(1), -1);
  EXPECT_EQ(zq::RestorePort(0), -1);
}

TEST(SerialDriver, HookAndGiveBack) {
  test::TestMachine m;
  pc::outp(0x21, 0x9C);  // other IRQs' bits must come back exactly
  pc::outp(0x3FC, 0x00);
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  EXPECT_EQ(zq::CurrentPort, 0);
  EXPECT_EQ(pc::inp(0x21), 0x8C) << "IRQ 4 unmasked, the rest untouched";
  EXPECT_EQ(pc::uart(0).ier(), 0x01);
  // On a PC, OUT2 lets the UART's interrupt through to the controller; without it no received byte
  // would reach the handler.
  EXPECT_EQ(pc::uart(0).mcr() & 0x08, 0x08);
  EXPECT_NE(pc::VectorHandler(0x0C), nullptr);
  EXPECT_TRUE(m.host.serial[0].IsOpen());
  EXPECT_EQ(zq::ReadByte(0), -1);
  EXPECT_EQ(zq::ReadByte(1), -1);
  EXPECT_EQ(zq::InitPort(0, 12000, 0, 0, 3), -2) << "a handler is already installed";

  ASSERT_EQ(zq::RestorePort(0), 0);
  EXPECT_EQ(pc::inp(0x21), 0x9C);
  EXPECT_EQ(pc::uart(0).ier(), 0x00);
  EXPECT_EQ(pc::uart(0).mcr(), 0x00);
  EXPECT_EQ(VectorOffset(0x0C), 0xFF0C);
  EXPECT_FALSE(m.host.serial[0].IsOpen());
  EXPECT_EQ(zq::RestorePort(0), -1);
  EXPECT_EQ(zq::CurrentPort, 0) << "the current port outlives the hook";
}

// Forwards to the real device and notes every access, to check the order of the steps.
class PortTrace : public pc::PortDevice {
 public:
  PortTrace(pc::PortDevice& inner, std::string& log) : inner_(inner), log_(log) {}
  uint8_t In(uint16_t port) override {
    uint8_t v = inner_.In(port);
    Note("i", port, v);
    return v;
  }
  void Out(uint16_t port, uint8_t value) override {
    // Noted before the write is passed on, so that accesses by a handler the write sets off follow
    // it in the log.
    Note("o", port, value);
    inner_.Out(port, value);
  }

 private:
  void Note(const char* what, uint16_t port, uint8_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%03X=%02X ", what, port, v);
    log_ += buf;
  }
  pc::PortDevice& inner_;
  std::string& log_;
};

TEST(SerialDriver, StepsInTheirOrder) {
  test::TestMachine m;
  std::string log;
  PortTrace uart(pc::uart(0), log), pic(pc::pic(), log);
  pc::MapPorts(0x3F8, 8, &uart);
  pc::MapPorts(0x20, 2, &pic);
  pc::outp(0x21, 0x9C);
  pc::outp(0x3FC, 0x00);
  log.clear();
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  // Bit 7 in 0x83 turns 3F8 and 3F9 into the divisor registers, so it must be cleared again before
  // 3F9 can serve as interrupt enable. With OUT2 last, interrupts pass only after the pending
  // conditions have been read away.
  EXPECT_EQ(log,
            "i3FB=03 o3FB=83 o3F8=60 o3F9=00 o3FB=03 "          // divisor, 8N1
            "i021=9C o021=8C i3F9=00 o3F9=01 "                  // IRQ 4, receive only
            "i3F8=00 i3F9=01 i3FA=01 i3FB=03 i3FC=00 i3FD=60 "  // leftovers read
            "i3FC=00 o3FC=08 ");                                // OUT2 last
  log.clear();
  m.host.serial[0].Deliver(0x5A);
  EXPECT_EQ(log, "i3F8=5A o020=20 ") << "the handler: one read, one end of interrupt";
  log.clear();
  ASSERT_EQ(zq::RestorePort(0), 0);
  EXPECT_EQ(log, "i3FD=60 o3FC=00 o3F9=00 o021=9C ");
  // The port map holds pointers to the two tracers, which are destroyed before the machine, so the
  // real devices are mapped again first.
  pc::MapPorts(0x3F8, 8, &pc::uart(0));
  pc::MapPorts(0x20, 2, &pc::pic());
}

TEST(SerialDriver, ModemLines) {
  test::TestMachine m;
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  zq::SetModemLines(1);
  EXPECT_TRUE(m.host.serial[0].dtr && m.host.serial[0].rts);
  EXPECT_EQ(pc::uart(0).mcr(), 0x0B);
  zq::SetModemLines(0);
  EXPECT_FALSE(m.host.serial[0].dtr || m.host.serial[0].rts);
  // OUT2 stays set when DTR and RTS drop, so reception goes on.
  EXPECT_EQ(pc::uart(0).mcr(), 0x08);
  zq::RestorePort(0);
}

TEST(SerialDriver, RingKeeps127AndReportsTheOverrunInTheForeground) {
  test::TestMachine m;
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  for (int i = 0; i < 128; ++i) m.host.serial[0].Deliver(uint8_t(i));
  EXPECT_EQ(test::RowText(1).find("Buffer overrun!"), std::string::npos)
      << "the handler itself writes nothing";
  // The first 127 bytes are kept in order; the last to arrive, with value 127, is lost.
  for (int i = 0; i < 127; ++i) ASSERT_EQ(zq::ReadByte(0), i);
  EXPECT_EQ(zq::ReadByte(0), -1);
  EXPECT_NE(test::ScreenText().find("Buffer overrun!"), std::string::npos);
  // A ring that wrapped keeps working.
  m.host.serial[0].Deliver(0xAB);
  // The byte comes back as 171, not sign-extended, which keeps byte values apart from the -1 of an
  // empty ring.
  EXPECT_EQ(zq::ReadByte(0), 0xAB);
  zq::RestorePort(0);
}

TEST(SerialDriver, AnOverrunOfAnEarlierLinkIsNotReportedInTheNext) {
  test::TestMachine m;
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  for (int i = 0; i < 128; ++i) m.host.serial[0].Deliver(uint8_t(i));
  zq::RestorePort(0);
  ASSERT_EQ(zq::InitPort(0, 12000, 0, 0, 3), 0);
  // A message left over from the first link would appear on this read; the -1 also shows that its
  // unread bytes are gone.
  EXPECT_EQ(zq::ReadByte(0), -1);
  EXPECT_EQ(test::ScreenText().find("Buffer overrun!"), std::string::npos);
  zq::RestorePort(0);
}

}  // namespace
