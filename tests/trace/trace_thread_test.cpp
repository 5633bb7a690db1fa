// The trace and the link log on real threads: the tty device's receive thread notes the
// radio's bytes while the foreground sends and writes the trace.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "host/serial/serial_device.h"
#include "host/trace/link_watch.h"
#include "host/trace/trace_line.h"
#include "host/trace/traced_serial.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "pc/machine.h"
#include "radio/transfers.h"
#include "support/machine.h"
#include "support/wall_clock_host.h"
#include "virtualradio/pty_radio.h"

namespace {

TEST(TraceThread, AReceiveOverAPtyIsTracedWhole) {
  // Declared first, so its folder is removed only after the host and its traced device are gone.
  // Its constructor also powers on a machine with the fake host, which the PowerOn below replaces
  // with the real-time one.
  test::TestMachine scratch;  // a folder for the trace
  std::string path = scratch.dir + "/trace.txt";
  test::WallClockHost host;
  virtualradio::Radio radio;
  virtualradio::PtyRadio pty{radio};
  std::string error;
  ASSERT_TRUE(pty.Create(&error)) << error;
  host.SetSerial(0, host::TraceSerial(host::MakeTtySerial(pty.DevicePath()), "COM1",
                                      pty.DevicePath(), path, nullptr));
  pc::MachineConfig config;
  config.dataDir = config.tempDir = scratch.dir;
  pc::PowerOn(host, config);
  zq::ResetSystem();
  zq::Config.BaudCode = 8;
  zq::Config.PortFlags = 0;
  std::atomic<bool> stop{false};
  std::thread server([&] { pty.Serve(stop); });
  int ok = zq::ReceiveMemory();
  // The thread is stopped and joined before the result is asserted: a failed ASSERT returns at
  // once, and destroying a thread that is still joinable ends the whole process.
  stop.store(true);
  server.join();
  ASSERT_NE(ok, 0);

  std::ifstream f(path);
  size_t sent = 0, received = 0;
  for (std::string l; std::getline(f, l);) {
    host::TraceLine t;
    // Lines that are not traffic, such as the link's header, do not parse and add nothing.
    if (!host::ParseTraceLine(l, t)) continue;
    (t.kind == host::TraceKind::Sent ? sent : received) += t.bytes.size();
  }
  EXPECT_EQ(sent, 1 + 111 * 3u) << "the probe and the requests";
  // Each request brings back its 3-byte echo and an 18-byte answer, 21 bytes in all, so at least 1
  // + 2331 = 2332 are expected.
  EXPECT_GE(received, 1 + 111 * 21u);
}

TEST(TraceThread, TheLinkLogJudgesAReceiveOverAPtyWhole) {
  test::WallClockHost host;
  virtualradio::Radio radio;
  virtualradio::PtyRadio pty{radio};
  std::string error;
  ASSERT_TRUE(pty.Create(&error)) << error;
  host::LinkLog log;
  host.SetSerial(0, host::MakeWatched(host::MakeTtySerial(pty.DevicePath()), log));
  test::TestMachine scratch;
  pc::MachineConfig config;
  config.dataDir = config.tempDir = scratch.dir;
  pc::PowerOn(host, config);
  zq::ResetSystem();
  zq::Config.BaudCode = 8;
  zq::Config.PortFlags = 0;
  std::atomic<bool> stop{false};
  std::thread server([&] { pty.Serve(stop); });
  int ok = zq::ReceiveMemory();
  stop.store(true);
  server.join();
  ASSERT_NE(ok, 0);
  std::vector<host::LinkSummary> links = log.Take();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(links[0].WholeMemoryRead());
  EXPECT_FALSE(links[0].open);
}

}  // namespace
