/*
 * Exercises a simulated PC serial port and interrupt controller the way a DOS program would, by
 * reading and writing I/O ports, and checks what reaches a fake host device. The device is taken
 * when its word in the BIOS port table is read or when OUT2 goes up, and given back when OUT2 goes
 * down. Line settings written beforehand are applied on opening, and a new divisor is applied when
 * the latch closes. The interrupt test shares handlerCalls and lastByte with CountingHandler, so
 * it resets the count before any byte arrives.
 */
#include "pc/uart.h"

#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/memory.h"
#include "pc/pic.h"
#include "pc/ports.h"
#include "support/machine.h"

namespace {

int handlerCalls = 0;
uint8_t lastByte = 0;
// Reading 0x3F8 takes the byte out of the receive buffer, which clears the data-ready bit. Writing
// 0x20 to port 0x20 is the end-of-interrupt command. The interrupt test checks both effects.
void CountingHandler() {
  ++handlerCalls;
  lastByte = pc::inp(0x3F8);
  pc::outp(0x20, 0x20);
}

TEST(UartModel, BiosTableListsPresentDevicesOnly) {
  test::TestMachine m;
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS), 0x3F8);
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS + 2), 0x2F8);
  m.host.serial[1].present = false;
  m.Reboot();
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS), 0x3F8);
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS + 2), 0);
  EXPECT_EQ(pc::inp(0x2FD), 0xFF) << "an absent port reads as an empty bus";
}

TEST(UartModel, DeviceLookedForWhenItsTableWordIsRead) {
  test::TestMachine m;
  test::FakeSerial& s = m.host.serial[1];
  s.present = false;
  m.Reboot();
  // This has to come before the first PeekWord of the table, because that read is what opens a
  // device.
  EXPECT_EQ(m.host.serial[0].opens + s.opens, 0) << "nothing opened at power-on";
  struct Step {
    bool present;
    uint16_t listed;
  } steps[] = {{false, 0}, {true, 0x2F8}, {false, 0}, {true, 0x2F8}};
  int opens = 0;
  for (const Step& step : steps) {
    s.present = step.present;
    EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS + 2), step.listed) << step.present;
    EXPECT_EQ(s.IsOpen(), step.present) << "taken for the link that looked";
    EXPECT_EQ(pc::inp(0x2FB) != 0xFF, step.present) << "mapped only while listed";
    if (step.present) opens++;
    EXPECT_EQ(s.opens, opens);
    // The link ends: OUT2 up and down gives the device back.
    pc::outp(0x2FC, 0x08);
    // Giving the device back makes the next step start with a fresh look. Without it a device
    // opened in step two would still be held in step three.
    pc::outp(0x2FC, 0x00);
    EXPECT_FALSE(s.IsOpen());
  }
}

TEST(UartModel, DivisorLatchLineControlAndStatus) {
  test::TestMachine m;
  // Bit 7 of the line control register turns 0x3F8 and 0x3F9 into the two divisor bytes. Here they
  // become 0x60 and 0x00, which is 96.
  pc::outp(0x3FB, 0x80);
  pc::outp(0x3F8, 0x60);
  pc::outp(0x3F9, 0x00);
  EXPECT_EQ(pc::inp(0x3F8), 0x60) << "divisor low byte readable while the latch is open";
  pc::outp(0x3FB, 0x03);
  EXPECT_EQ(pc::uart(0).divisor(), 96);
  EXPECT_EQ(pc::inp(0x3FB), 0x03);
  pc::outp(0x3F9, 0x01);
  EXPECT_EQ(pc::inp(0x3F9), 0x01) << "interrupt enable once the latch is closed";
  EXPECT_EQ(pc::inp(0x3FD), 0x60) << "idle transmitter, nothing received";
  EXPECT_EQ(pc::inp(0x3FA), 0x01) << "no interrupt pending";
}

TEST(UartModel, DivisorToBaud) {
  struct Case {
    uint16_t divisor;
    uint32_t baud;
  } cases[] = {{1047, 110}, {768, 150}, {384, 300}, {192, 600}, {96, 1200},
               {48, 2400},  {24, 4800}, {12, 9600}, {6, 19200}};
  // The rate is 115200 divided by the divisor. 1047 does not divide evenly (about 110.03) and must
  // still come out as 110.
  for (const Case& c : cases) EXPECT_EQ(pc::Uart::BaudOf(c.divisor), c.baud) << c.divisor;
}

TEST(UartModel, Out2OpensTheDeviceWithTheProgrammedLine) {
  test::TestMachine m;
  test::FakeSerial& s = m.host.serial[0];
  pc::outp(0x3FB, 0x80);
  pc::outp(0x3F8, 12);
  pc::outp(0x3F9, 0);
  pc::outp(0x3FB, 0x03);
  pc::outp(0x3FC, 0x03);
  EXPECT_FALSE(s.IsOpen()) << "DTR and RTS alone do not take the device";
  // 0x0B is DTR (1), RTS (2) and OUT2 (8); only the last was missing from the write before.
  pc::outp(0x3FC, 0x0B);
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(s.baud, 9600u);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.parity, 0);
  EXPECT_EQ(s.stopBits, 1);
  EXPECT_TRUE(s.dtr && s.rts);
  // A new divisor with the same line format takes effect when the latch closes.
  pc::outp(0x3FB, 0x83);
  pc::outp(0x3F8, 96);
  pc::outp(0x3F9, 0);
  EXPECT_EQ(s.baud, 9600u) << "not while the latch is open";
  pc::outp(0x3FB, 0x03);
  EXPECT_EQ(s.baud, 1200u);
  // OUT2 alone keeps the device open while DTR and RTS drop, so the byte written next is still
  // sent.
  pc::outp(0x3FC, 0x08);
  EXPECT_FALSE(s.dtr || s.rts);
  pc::outp(0x3F8, 0x41);
  EXPECT_EQ(s.sent, std::vector<uint8_t>{0x41});
  pc::outp(0x3FC, 0x00);
  EXPECT_FALSE(s.IsOpen());
}

// A link looks its port up, then sets the divisor under the latch: the device keeps its
// speed until both divisor bytes are in, and the lines go down with OUT2 at the end.
TEST(UartModel, ALinkGoesStraightToItsSpeedAndEndsWithTheLinesDown) {
  test::TestMachine m;
  test::FakeSerial& s = m.host.serial[0];
  ASSERT_EQ(pc::PeekWord(pc::BDA_COM_PORTS), 0x3F8);
  ASSERT_TRUE(s.IsOpen());
  pc::outp(0x3FB, pc::inp(0x3FB) | 0x80);
  pc::outp(0x3F8, 96);
  pc::outp(0x3F9, 0);
  pc::outp(0x3FB, 0x03);
  pc::outp(0x3FC, 0x0B);
  // Exactly one entry shows that no half-written divisor reached the device on the way to 1200.
  EXPECT_EQ(s.speeds, std::vector<uint32_t>{1200});
  EXPECT_TRUE(s.dtr && s.rts);
  pc::outp(0x3FC, 0x00);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.dtr || s.rts) << "dropped before the device was given back";
}

TEST(UartModel, ReceivedByteRaisesTheInterruptOnlyWhenEveryGateIsOpen) {
  test::TestMachine m;
  test::FakeSerial& s = m.host.serial[0];
  handlerCalls = 0;
  uint16_t seg, off;
  pc::RegisterHandler(CountingHandler, seg, off);
  // IRQ 4 arrives through vector 0x0C, since the first controller's lines start at vector 8.
  pc::DosSetVector(0x0C, seg, off);
  pc::outp(0x3FC, 0x08);  // OUT2: the device is taken
  ASSERT_TRUE(s.IsOpen());

  s.Deliver(0x11);  // receive interrupts off
  EXPECT_EQ(handlerCalls, 0);
  EXPECT_EQ(pc::inp(0x3FD) & 0x01, 0x01) << "the byte waits in the receive buffer";
  EXPECT_EQ(pc::inp(0x3F8), 0x11);
  s.Deliver(0x12);
  s.Deliver(0x13);
  EXPECT_EQ(pc::inp(0x3FD) & 0x03, 0x03) << "overrun: a byte was never read";
  EXPECT_EQ(pc::inp(0x3FD) & 0x02, 0) << "reading the status clears the overrun";
  (void)pc::inp(0x3F8);

  pc::outp(0x3F9, 0x01);
  s.Deliver(0x14);
  EXPECT_EQ(handlerCalls, 0) << "IRQ 4 is masked at the controller";
  (void)pc::inp(0x3F8);

  // 0xEF clears bit 4 only, the last closed gate; OUT2 and the receive interrupt enable are
  // already set.
  pc::outp(0x21, pc::inp(0x21) & 0xEF);
  int eois = pc::pic().eois();
  s.Deliver(0x15);
  EXPECT_EQ(handlerCalls, 1);
  EXPECT_EQ(lastByte, 0x15);
  EXPECT_EQ(pc::pic().eois(), eois + 1);
  EXPECT_EQ(pc::inp(0x3FD) & 0x01, 0) << "the handler took the byte";
}

TEST(UartModel, PicMaskAndEoi) {
  test::TestMachine m;
  EXPECT_EQ(pc::inp(0x21), 0xB8);
  pc::outp(0x21, 0x5A);
  EXPECT_EQ(pc::inp(0x21), 0x5A);
  // 0x5A is 01011010 in binary: bit 0 is clear, so IRQ 0 passes, and bit 1 is set, so IRQ 1 is
  // masked.
  EXPECT_TRUE(pc::pic().Unmasked(0));
  EXPECT_FALSE(pc::pic().Unmasked(1));
  pc::outp(0x20, 0x20);
  EXPECT_EQ(pc::pic().eois(), 1);
}

TEST(UartModel, VanishedDeviceNeverStallsTheTransmitter) {
  test::TestMachine m;
  test::FakeSerial& s = m.host.serial[0];
  pc::outp(0x3FC, 0x08);
  s.alive = false;
  pc::outp(0x3F8, 0x55);
  // Both transmitter-empty bits stay set, so a program polling them before its next byte does not
  // wait forever.
  EXPECT_EQ(pc::inp(0x3FD) & 0x60, 0x60);
}

}  // namespace
