// The companion's idle service waits on the serial line itself: the byte that ends a
// wait for the radio is taken by the waiting thread, which wakes once for it, not by
// the receive thread that would then have to wake it. A wait for anything else leaves
// the bytes to the receive thread again, as the interrupt takes them.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "host/cli/cli_host.h"
#include "host/serial/serial_device.h"

namespace {

std::atomic<bool> delivered{false};
std::thread::id deliveredOn;

void Received(void*, uint8_t) {
  deliveredOn = std::this_thread::get_id();
  delivered.store(true);
}

// The companion's host and a line on a pty, open, whose far end is master.
class CliHostIdle : public ::testing::Test {
 protected:
  int master = -1, slave = -1;
  host::CliHost host{-1};
  std::unique_ptr<pc::SerialDevice> line;
  std::chrono::steady_clock::time_point giveUp =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);

  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    line = host::MakeTtySerial(name);
    ASSERT_TRUE(line->Open(&Received, nullptr));
    delivered.store(false);
  }
  void TearDown() override {
    if (line) line->Close();
    close(master);
    close(slave);
  }
  // Waits as why says until the byte has come, five seconds at most.
  void WaitForTheByte(pc::Wait why, int64_t stepUs) {
    while (!delivered.load() && std::chrono::steady_clock::now() < giveUp) {
      host.IdleUntil(why, host.Monotonic() + stepUs);
    }
  }
};

TEST_F(CliHostIdle, AWaitForTheLineTakesTheByteItself) {
  std::thread radio([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint8_t byte = 0x5A;
    (void)!write(master, &byte, 1);
  });
  WaitForTheByte(pc::Wait::Serial, 1'000'000);
  radio.join();
  EXPECT_TRUE(delivered.load());
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(CliHostIdle, AWaitForAnythingElseLeavesTheBytesToTheReceiveThread) {
  uint8_t byte = 0x5A;
  // A wait on the line, with nothing on it, sets the receive thread aside.
  host.IdleUntil(pc::Wait::Serial, host.Monotonic() + 1'000);
  ASSERT_FALSE(delivered.load());
  ASSERT_EQ(write(master, &byte, 1), 1);
  WaitForTheByte(pc::Wait::Serial, 1'000'000);
  ASSERT_EQ(deliveredOn, std::this_thread::get_id());

  delivered.store(false);
  ASSERT_EQ(write(master, &byte, 1), 1);
  WaitForTheByte(pc::Wait::Tick, 20'000);
  EXPECT_TRUE(delivered.load()) << "a byte that came during a wait for the clock";
  EXPECT_NE(deliveredOn, std::this_thread::get_id());
}

}  // namespace
