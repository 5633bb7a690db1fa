// The link end to end on real threads: a pty served by the virtual radio, the host's
// tty device with its receive thread, the UART model and the driver's handler.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "host/serial/serial_device.h"
#include "host/signals/wakeup_fd.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/pic.h"
#include "pc/uart.h"
#include "radio/link.h"
#include "radio/serial_port.h"
#include "radio/transfers.h"
#include "support/machine.h"
#include "support/wall_clock_host.h"
#include "virtualradio/pty_radio.h"

namespace {

// Optionally sleeps on the serial devices themselves, as the terminal host does, so the
// foreground takes the bytes that wake it while the receive thread stands aside.
class LineHost : public test::WallClockHost {
 public:
  bool sleepOnLines = false;
  void Idle(pc::Wait why) override {
    if (!sleepOnLines) return WallClockHost::Idle(why);
    // The wake descriptor comes first and up to two serial lines follow. revents starts at zero,
    // so an interrupted poll counts as nothing ready, and the 2 ms limit lets the caller look at
    // its time-outs even on a silent line.
    pollfd fds[3] = {{host::WakeFd(), POLLIN, 0}};
    size_t lines = why == pc::Wait::Serial ? host::BeginSerialWaits(fds + 1, 2) : 0;
    (void)poll(fds, nfds_t(1 + lines), 2);
    // Ends the wait begun above, so that the receive thread can take bytes again.
    if (lines) host::EndSerialWaits(fds + 1, lines);
    if (fds[0].revents) host::DrainWake();
  }
};

class SerialThread : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order. pty refers to radio, and the server thread uses pty
  // and stop, so server is declared last. TearDown joins it before that, because destroying a
  // joinable std::thread ends the program.
  LineHost host;
  virtualradio::Radio radio;
  virtualradio::PtyRadio pty{radio};
  std::atomic<bool> stop{false};
  std::thread server;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(pty.Create(&error)) << error;
    // The devices are set before PowerOn, since the BIOS port table is filled from those that
    // open. The second path does not open, so COM2's entry is 0.
    host.SetSerial(0, host::MakeTtySerial(pty.DevicePath()));
    host.SetSerial(1, host::MakeTtySerial("/nonexistent/tty"));
    pc::MachineConfig config;
    config.dataDir = config.tempDir = "/tmp";
    pc::PowerOn(host, config);
    zq::ResetSystem();
    zq::Config.BaudCode = 8;
    zq::Config.PortFlags = 0;
  }

  void Start() {
    server = std::thread([this] { pty.Serve(stop); });
  }
  // May be called twice, as a test can stop the server before TearDown does. The flag is not set
  // back to false, so one test can serve the radio only once.
  void Stop() {
    stop.store(true);
    if (server.joinable()) server.join();
  }
  void TearDown() override { Stop(); }
  void ReceiveThenSend();
  void PullAdapter();

  void ExpectPortGivenBack() {
    EXPECT_EQ(zq::LinkOpen, 0);
    EXPECT_EQ(pc::pic().mask(), 0xB8);
    EXPECT_EQ(pc::uart(0).mcr() & 0x08, 0);
    EXPECT_FALSE(host.Serial(0)->IsOpen());
  }
};

TEST_F(SerialThread, BiosTableFromDevicesThatOpen) {
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS), 0x3F8);
  EXPECT_EQ(pc::PeekWord(pc::BDA_COM_PORTS + 2), 0);
}

TEST_F(SerialThread, ReceiveThenSendOverAPty) { ReceiveThenSend(); }

TEST_F(SerialThread, ReceiveThenSendWithTheForegroundTakingTheBytes) {
  host.sleepOnLines = true;
  ReceiveThenSend();
}

void SerialThread::ReceiveThenSend() {
  for (int r = 0; r < 100; ++r) {
    // A record is 26 bytes, with flags at 0, the frequency at 4 and the label at 8. The text is 16
    // characters, so the terminator falls on byte 24, just past the label.
    uint8_t* rec = radio.image + 26 * r;
    rec[0] = 0x20;
    int32_t freq = 1465200 + 50 * r;
    std::memcpy(rec + 4, &freq, 4);
    std::snprintf(reinterpret_cast<char*>(rec + 8), 17, "Channel %03d     ", r);
  }
  radio.SetBaud(19200);
  // The image and speed are set before the thread starts; from here until Stop, the server thread
  // works on the radio.
  Start();
  ASSERT_NE(zq::ReceiveMemory(), 0);
  ExpectPortGivenBack();
  EXPECT_EQ(std::string(zq::MemoryImage[57].Label, 16), "Channel 057     ");
  EXPECT_EQ(zq::GetFreq(zq::MemoryImage[57]), 1465200 + 50 * 57);

  std::memcpy(zq::MemoryImage[3].Label, "Sent back       ", 16);
  zq::Config.PortFlags = zq::CFG_UNLOCK_KEYBOARD;
  ASSERT_NE(zq::SendMemory(67), 0);
  ExpectPortGivenBack();
  // The unlock byte may still be on its way.
  for (int i = 0; i < 100 && host.Serial(0)->IsOpen(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Joining the server makes its last changes to the radio visible here; reading the counts while
  // it still ran would be a data race.
  Stop();
  EXPECT_EQ(radio.writes, 111);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(radio.image + 26 * 3 + 8), 16), "Sent back       ");
}

TEST_F(SerialThread, PulledAdapterEndsTheTransferAndGivesThePortBack) { PullAdapter(); }

TEST_F(SerialThread, PulledAdapterWithTheForegroundOnTheLine) {
  host.sleepOnLines = true;
  PullAdapter();
}

void SerialThread::PullAdapter() {
  radio.SetBaud(1200);  // a full receive would take over 20 seconds
  Start();
  std::thread puller([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pty.Pull();
  });
  // Compared in full afterwards, because records received before the break must not reach the
  // image either.
  std::vector<uint8_t> before(zq::ImageBytes(), zq::ImageBytes() + zq::IMAGE_SIZE);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(zq::ReceiveMemory(), 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  puller.join();
  // The time is recorded and not checked, so a slow machine does not fail the test.
  RecordProperty("seconds", std::to_string(seconds));
  EXPECT_EQ(test::RowText(23, 12, 29), "Radio link failed!");
  EXPECT_EQ(std::vector<uint8_t>(zq::ImageBytes(), zq::ImageBytes() + zq::IMAGE_SIZE), before);
  EXPECT_FALSE(host.Serial(0)->Alive());
  ExpectPortGivenBack();
}

}  // namespace
