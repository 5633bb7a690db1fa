// A machine with the in-process virtual radio on COM1's fake line, on virtual time.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"
#include "pc/pic.h"
#include "pc/uart.h"
#include "radio/link.h"
#include "radio/serial_port.h"
#include "support/machine.h"
#include "virtualradio/radio.h"

namespace radiotest {

class RadioLink : public ::testing::Test {
 protected:
  test::TestMachine m;
  virtualradio::Radio radio;

  test::FakeSerial& line() { return m.host.serial[0]; }

  void SetUp() override {
    zq::Config.BaudCode = 4;
    zq::Config.PortFlags = 0;
    line().onWrite = [this](uint8_t b) {
      radio.Receive(b, m.host.micros);
      Drain(m.host.micros);
    };
    line().onIdle = [this](int64_t t) { Drain(t); };
  }

  void Drain(int64_t t) {
    uint8_t b;
    while (radio.Pop(t, b)) line().Deliver(b);
  }

  std::vector<uint8_t> Image() const {
    const uint8_t* p = zq::ImageBytes();
    return std::vector<uint8_t>(p, p + zq::IMAGE_SIZE);
  }

  // The port, its vector and the controller are as the BIOS left them.
  void ExpectPortGivenBack() {
    EXPECT_EQ(zq::LinkOpen, 0);
    EXPECT_EQ(pc::pic().mask(), 0xB8);
    uint16_t seg, off;
    pc::DosGetVector(0x0C, seg, off);
    EXPECT_EQ(seg, 0xF000);
    EXPECT_EQ(off, 0xFF0C);
    EXPECT_EQ(pc::uart(0).mcr() & 0x0B, 0) << "OUT2, DTR and RTS dropped";
    EXPECT_FALSE(line().IsOpen());
    EXPECT_EQ(zq::RestorePort(0), -1);
  }
};

}  // namespace radiotest
