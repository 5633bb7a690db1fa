// The companion's idle service waits on the serial line itself: the byte that ends a
// wait for the radio is taken by the waiting thread, which wakes once for it, not by
// the receive thread that would then have to wake it. A wait for anything else leaves
// the bytes to the receive thread again, as the interrupt takes them.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

TEST(CliHostIdle, AWaitForTheLineTakesTheByteItself) {
  int master, slave;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  host::CliHost host(-1);
  auto line = host::MakeTtySerial(name);
  ASSERT_TRUE(line->Open(&Received, nullptr));
  std::thread radio([master] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint8_t byte = 0x5A;
    (void)!write(master, &byte, 1);
  });
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!delivered.load() && std::chrono::steady_clock::now() < giveUp) {
    host.IdleUntil(pc::Wait::Serial, host.Monotonic() + 1'000'000);
  }
  radio.join();
  EXPECT_TRUE(delivered.load());
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  line->Close();
  close(master);
  close(slave);
}

TEST(CliHostIdle, AWaitForAnythingElseLeavesTheBytesToTheReceiveThread) {
  int master, slave;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  host::CliHost host(-1);
  auto line = host::MakeTtySerial(name);
  ASSERT_TRUE(line->Open(&Received, nullptr));
  uint8_t byte = 0x5A;
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  delivered.store(false);
  // A wait on the line, with nothing on it, sets the receive thread aside.
  host.IdleUntil(pc::Wait::Serial, host.Monotonic() + 1'000);
  ASSERT_FALSE(delivered.load());
  ASSERT_EQ(write(master, &byte, 1), 1);
  while (!delivered.load() && std::chrono::steady_clock::now() < giveUp) {
    host.IdleUntil(pc::Wait::Serial, host.Monotonic() + 1'000'000);
  }
  ASSERT_EQ(deliveredOn, std::this_thread::get_id());

  delivered.store(false);
  ASSERT_EQ(write(master, &byte, 1), 1);
  while (!delivered.load() && std::chrono::steady_clock::now() < giveUp) {
    host.IdleUntil(pc::Wait::Tick, host.Monotonic() + 20'000);
  }
  EXPECT_TRUE(delivered.load()) << "a byte that came during a wait for the clock";
  EXPECT_NE(deliveredOn, std::this_thread::get_id());
  line->Close();
  close(master);
  close(slave);
}

}  // namespace
