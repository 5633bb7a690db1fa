// The main loop's rows for the transfer keys, with the virtual radio on COM1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image_builder.h"
#include "mainscreen/main_loop.h"
#include "pc/dos.h"
#include "pc/ports.h"
#include "radio/link.h"
#include "support/machine.h"
#include "virtualradio/radio.h"

namespace {

using test::RowText;

// The chime's first note: timer divisor 1355 (880 Hz).
bool Chimed(const test::FakeHost& host) {
  // A tone counts only if its first value is true, and finding the opening note is enough; the
  // later notes of the chime are not checked.
  for (const auto& tone : host.tones) {
    if (tone.first && tone.second == 1355) return true;
  }
  return false;
}

// Connects the virtual radio to COM1 in both directions. Each byte the program writes goes to the
// radio with the current time, and whatever the radio has ready by then is delivered at once. The
// idle handler delivers the rest, since a paced reply falls due only after the write that caused
// it. A test that replaces onIdle must call Drain itself if it still wants those bytes.
class FunctionKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    m.host.serial[0].onWrite = [this](uint8_t b) {
      radio.Receive(b, m.host.micros);
      Drain(m.host.micros);
    };
    m.host.serial[0].onIdle = [this](int64_t t) { Drain(t); };
  }
  void Drain(int64_t t) {
    uint8_t b;
    while (radio.Pop(t, b)) m.host.serial[0].Deliver(b);
  }
  test::TestMachine m;
  virtualradio::Radio radio;
};

// Channel index 2 appears on row 14, as the list starts on row 12. Frequencies count units of 100
// Hz, so 1465200 is shown as 146.5200.
TEST_F(FunctionKeys, ReceiveRedrawsThePageAndChimes) {
  mstest::Image img;
  img.SetChannel(0, 2, 1465200, "FROM THE RADIO");
  img.SetStamp("01JAN24 10:00:00");
  std::memcpy(radio.image, img.bytes.data(), sizeof radio.image);
  m.host.Ext(61);
  m.host.Then([] {
    EXPECT_EQ(RowText(14, 24, 53), " 146.5200    FROM THE RADIO   ");
    EXPECT_EQ(RowText(4, 19, 34), "01JAN24 10:00:00");
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  // One read for each record of the image: 100 channels, 10 banks and the header.
  EXPECT_EQ(radio.reads, 111);
  EXPECT_TRUE(Chimed(m.host));
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Freq(2), 1465200);
  EXPECT_EQ(got.Label(2), "FROM THE RADIO  ");
}

TEST_F(FunctionKeys, FailedReceiveLeavesItsMessageUntilTheNextKey) {
  radio.faults.noAnswer = true;
  m.host.Keys("146.52\r\r");
  m.host.Ext(61);
  m.host.Then([] { EXPECT_NE(RowText(23, 12, 55), std::string(44, ' ')); });
  // The second Enter left the selection on channel 2, so Up goes back to channel 1, whose row is
  // checked next.
  m.host.Ext(72);
  m.host.Then([] {
    EXPECT_EQ(RowText(23, 12, 55), std::string(44, ' '));
    EXPECT_EQ(RowText(12, 24, 33), " 146.5200 ");  // the page kept what was typed
  });
  ASSERT_EQ(m.Run(), test::TestMachine::kWaiting);
  EXPECT_FALSE(Chimed(m.host));
}

// The message row says only what the system says; why the port was refused comes on
// standard error at exit, once.
TEST_F(FunctionKeys, APortRefusedIsToldOnTheRowAndWhyAtExit) {
  m.host.serial[0].present = false;
  m.host.serial[0].problem = "in use by zq5270-cli (pid 4242)";
  m.host.serial[0].path = "/dev/ttyUSB0";
  for (int key : {61, 63, 67}) {
    m.host.Ext(key);
    m.host.Then([] {
      EXPECT_EQ(RowText(23, 1, 80),
                std::string(11, ' ') + "Failure to initialize serial port!" + std::string(35, ' '));
    });
  }
  m.host.Then([this] { EXPECT_EQ(m.host.err, "") << "nothing before the exit"; });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_EQ(m.host.err,
            "Failure to initialize serial port COM1 (/dev/ttyUSB0): in use by zq5270-cli (pid "
            "4242).\n");
}

TEST_F(FunctionKeys, UpdateSendsTheChangedChannelAndChimes) {
  // The radio starts with the defaults of a fresh program, so the typed channel is what differs
  // between the two.
  std::memcpy(radio.image, mstest::Image().bytes.data(), sizeof radio.image);
  m.host.Keys("146.52\r\r");
  m.host.Ext(63);
  m.host.Then([this] {
    EXPECT_TRUE(Chimed(m.host));
    EXPECT_EQ(zq::CurrentChannel, 1);  // no transfer moves the selection
  });
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  mstest::Image onRadio;
  onRadio.bytes.assign(reinterpret_cast<const char*>(radio.image), sizeof radio.image);
  EXPECT_EQ(onRadio.Freq(0), 1465200);
  // No label was typed: Enter on the empty label field fills in the frequency text, padded to 16
  // characters.
  EXPECT_EQ(onRadio.Label(0), "146.5200 MHZ    ");
}

TEST_F(FunctionKeys, TerminationDuringATransferGivesThePortBackAndSaves) {
  radio.faults.noAnswer = true;
  pc::outp(0x21, 0xB8);
  uint16_t segment, offset;
  pc::DosGetVector(0x0C, segment, offset);
  m.host.serial[0].onIdle = [this](int64_t) {
    // Waiting for LinkOpen makes the termination arrive during the transfer and not while the
    // editor waits for keys.
    if (zq::LinkOpen) m.host.terminate = 15;
  };
  m.host.Keys("146.52\r\r");
  m.host.Ext(61);
  EXPECT_EQ(m.Run(), 128 + 15);
  EXPECT_EQ(zq::LinkOpen, 0);
  EXPECT_FALSE(m.host.serial[0].IsOpen());
  EXPECT_EQ(pc::inp(0x3FC) & 0x03, 0);  // DTR and RTS down
  EXPECT_EQ(pc::inp(0x21), 0xB8);
  uint16_t segmentAfter, offsetAfter;
  pc::DosGetVector(0x0C, segmentAfter, offsetAfter);
  EXPECT_EQ(segmentAfter, segment);
  EXPECT_EQ(offsetAfter, offset);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Freq(0), 1465200);
}

TEST_F(FunctionKeys, TerminationMidReceiveSavesTheMemoryAsItWasBefore) {
  mstest::Image img;
  // The radio's channel 1 differs from the typed one, so a partly received image reaching the file
  // would show up as 1215000 instead of 1465200.
  img.SetChannel(0, 0, 1215000, "FROM THE RADIO");
  std::memcpy(radio.image, img.bytes.data(), sizeof radio.image);
  radio.SetBaud(9600);  // paced, so the program waits for the radio's bytes
  // End the program once the radio has answered the header and a few channels.
  m.host.serial[0].onIdle = [this](int64_t t) {
    Drain(t);
    if (radio.reads >= 5) m.host.terminate = 15;
  };
  m.host.Keys("146.52\r\r");
  m.host.Ext(61);
  EXPECT_EQ(m.Run(), 128 + 15);
  mstest::Image got;
  got.bytes = m.ReadFile("DEFAULT.DAT");
  EXPECT_EQ(got.Freq(0), 1465200);
  EXPECT_EQ(got.Label(0), "146.5200 MHZ    ");
}

TEST_F(FunctionKeys, SendWritesTheEditedMemoryToTheRadio) {
  m.host.Keys("146.52\r\r");
  m.host.Ext(67);
  m.host.Keys("\x1b");
  ASSERT_EQ(m.Run(), 0);
  EXPECT_GT(radio.writes, 0);
  mstest::Image onRadio;
  onRadio.bytes.assign(reinterpret_cast<const char*>(radio.image), sizeof radio.image);
  EXPECT_EQ(onRadio.Freq(0), 1465200);
  EXPECT_EQ(onRadio.Label(0), "146.5200 MHZ    ");
}

}  // namespace
