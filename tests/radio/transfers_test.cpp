#include "radio/transfers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "radio/freq_plan.h"
#include "radio_fixture.h"

namespace {

using radiotest::RadioLink;

// Bytes in a record: flags at 0, radio code at 1 to 3, frequency at 4 to 7, label at 8 to 23, and
// two more at the end.
constexpr int kRec = 26;

// Stores the frequency both as the radio's code and as an integer, as a receive must leave it.
// label must have 16 readable bytes; no terminator is added. The last two bytes are zero, so a
// received record is expected to carry no mark.
void PutRecord(uint8_t* rec, uint8_t flags, int32_t freq, const char* label) {
  rec[0] = flags;
  zq::EncodeFreq(freq, rec + 1);
  std::memcpy(rec + 4, &freq, 4);
  std::memcpy(rec + 8, label, 16);
  rec[24] = rec[25] = 0;
}

// A memory with a channel in every valid band, assorted flags, 7-bit labels, bank
// labels and banks 1, 3, 6, 8 and 10 enabled; exactly what a receive must produce.
void FillRichImage(uint8_t* image, const char* stamp) {
  static const int32_t freqs[] = {290000,  351250,  540050,  1215000, 1359500, 1465200,
                                  1740050, 4060000, 4625625, 5120000, 8060000, 8240125,
                                  8510125, 8510000, 8690000, 8940000, 9560000};
  static const uint8_t flags[] = {0x20, 0x30, 0x60, 0x70, 0x21, 0xA4, 0x10};
  // The 7 flag values and 17 frequencies have no common factor, so no pairing repeats within 100
  // records.
  for (int r = 0; r < 100; ++r) {
    char label[17];
    // This prints 15 characters, so the label's sixteenth byte is the terminator, and that zero
    // must survive the transfer too.
    std::snprintf(label, sizeof label, "Ch%02d ~{|}az@_%02d", r, 99 - r);
    // Records 8, 17 and so on up to 98 are empty: frequency 0 and flags 0x10.
    bool empty = r % 9 == 8;
    PutRecord(image + r * kRec, empty ? 0x10 : flags[r % 7], empty ? 0 : freqs[r % 17], label);
  }
  for (int b = 0; b < 10; ++b) {
    char label[17];
    std::snprintf(label, sizeof label, "Bank `%d` label!!", b);
    PutRecord(image + (100 + b) * kRec, 0, 0, label);
  }
  uint8_t* h = image + 110 * kRec;
  h[0] = 0x37;
  h[1] = 0x5C;
  h[2] = 0x5A;  // banks 1, 3, 6, 8
  h[3] = 0x23;  // bank 10, and two bits of the radio's own
  // A receive decodes these header bytes like those of a channel, so the expected image needs the
  // same result although it is no frequency.
  int32_t meaningless;
  zq::DecodeFreq(h + 1, &meaningless);
  std::memcpy(h + 4, &meaningless, 4);
  std::memcpy(h + 8, stamp, 16);
  // The mask is stored low byte first, with bank 1 in bit 0: 0x2A5 has bits 0, 2, 5, 7 and 9 set.
  h[24] = 0xA5;  // BankMask 0x2A5
  h[25] = 0x02;
}

class Transfers : public RadioLink {
 protected:
  void SetUp() override {
    // The base sets the configuration and connects the line to radio. Tests that replace radio
    // call SetUp again afterwards to fill the new image.
    RadioLink::SetUp();
    FillRichImage(radio.image, "01JAN24 10:00:00");
  }
  // The program holds what the radio holds, nothing marked.
  void ImageFromRadio() {
    std::memcpy(zq::ImageBytes(), radio.image, zq::IMAGE_SIZE);
    zq::ImageChanged = 0;
  }
  std::string Stamp() const { return std::string(zq::Header().Label, 16); }
};

TEST_F(Transfers, ReceiveGivesThePrescribedImage) {
  std::memset(zq::ImageBytes(), 0xEE, zq::IMAGE_SIZE);  // every mark set beforehand
  ASSERT_NE(zq::ReceiveMemory(), 0);
  std::vector<uint8_t> expected(radio.image, radio.image + zq::IMAGE_SIZE);
  EXPECT_EQ(Image(), expected);
  EXPECT_EQ(zq::BankMask(), 0x2A5);
  EXPECT_EQ(zq::ImageChanged, 1);
  EXPECT_EQ(radio.reads, 111);
  EXPECT_EQ(test::RowText(23, 10, 65), std::string(56, ' ')) << "the bar is wiped";
  ExpectPortGivenBack();
}

TEST_F(Transfers, SendWritesEveryRecordInIndexOrderAndReadsBackTheSame) {
  ImageFromRadio();
  std::vector<uint8_t> sentImage = Image();
  radio = virtualradio::Radio();
  zq::Config.PortFlags = zq::CFG_UNLOCK_KEYBOARD;
  line().sent.clear();
  ASSERT_NE(zq::SendMemory(67), 0);

  // Exactly the probe, 111 packets in index order with the header last, the unlock
  // byte: nothing is read from the radio first.
  const std::vector<uint8_t>& s = line().sent;
  ASSERT_EQ(s.size(), 1 + 111 * 21 + 1u) << "probe, 111 packets, unlock";
  EXPECT_EQ(s.front(), 0);
  EXPECT_EQ(s.back(), 0);
  for (int i = 0; i < 111; ++i) {
    const uint8_t* p = s.data() + 1 + 21 * i;
    ASSERT_EQ(p[0], 0xCC);
    ASSERT_EQ(p[1], zq::ChannelAddress(i)) << i;
    ASSERT_EQ(p[2], 0xEE);
  }
  EXPECT_EQ(radio.reads, 0);
  char stamp[16];
  zq::UnpackLabel(s.data() + 1 + 21 * 110 + 7, stamp);
  EXPECT_EQ(std::string(stamp, 16), "05MAR24 14:07:09");
  EXPECT_EQ(Stamp(), "05MAR24 14:07:09");
  EXPECT_EQ(radio.writes, 111);
  EXPECT_EQ(radio.unlocks, 1);
  for (const zq::MemoryRecord& r : zq::MemoryImage) {
    EXPECT_EQ(zq::GetMarks(r) & zq::MARK_CHANGED, 0);
  }
  EXPECT_EQ(zq::ImageChanged, 1);
  ExpectPortGivenBack();

  // What the radio now holds comes back unchanged.
  std::memcpy(sentImage.data() + 110 * kRec + 8, "05MAR24 14:07:09", 16);
  std::memset(zq::ImageBytes(), 0, zq::IMAGE_SIZE);
  ASSERT_NE(zq::ReceiveMemory(), 0);
  std::vector<uint8_t> back = Image();
  for (int i = 4; i < 8; ++i) back[110 * kRec + i] = sentImage[110 * kRec + i];  // unused
  EXPECT_EQ(back, sentImage);
}

TEST_F(Transfers, UpdateWithNothingMarkedSendsNothing) {
  ImageFromRadio();
  std::vector<uint8_t> before = Image();
  ASSERT_NE(zq::SendMemory(63), 0);
  // The one read is the header, whose stamp shows that the radio still holds this image.
  EXPECT_EQ(radio.reads, 1);
  EXPECT_EQ(radio.writes, 0);
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(zq::ImageChanged, 0);
  ExpectPortGivenBack();
}

TEST_F(Transfers, UpdateSendsTheMarkedRecordsAndTheHeaderLast) {
  ImageFromRadio();
  std::memcpy(zq::MemoryImage[42].Label, "Edited channel  ", 16);
  for (int r : {5, 42, 105}) zq::SetChanged(zq::MemoryImage[r]);
  // With bank 1 alone enabled, header byte 2 goes from 0x5A to 0x10, and byte 3 loses bank 10's
  // bit, 0x20, going from 0x23 to 0x03.
  zq::SetBankMask(0x001);
  ASSERT_NE(zq::SendMemory(63), 0);
  // Records 5, 42 and 105 go in index order, whatever the order of marking, and the header follows
  // at address 0x00.
  EXPECT_EQ(radio.writeAddresses, (std::vector<uint8_t>{0x16, 0x53, 0xB6, 0x00}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(radio.image + 42 * kRec + 8), 16),
            "Edited channel  ");
  EXPECT_EQ(radio.image[110 * kRec + 2], 0x10) << "BankBits rebuilt from the mask";
  EXPECT_EQ(radio.image[110 * kRec + 3], 0x03) << "the radio's own bits kept";
  EXPECT_EQ(Stamp(), "05MAR24 14:07:09");
}

// Where the radio's stamp is read (an update; the companion's send), two memories sent
// within one second would otherwise share a stamp, and an update of the first could not
// tell that the radio holds the second.
TEST_F(Transfers, ANewStampIsNeverTheOneTheRadioHeld) {
  for (int key : {67, 63}) {
    SCOPED_TRACE(key);
    m.Reboot();
    radio = virtualradio::Radio();
    SetUp();
    std::memcpy(radio.image + 110 * kRec + 8, "05MAR24 14:07:09", 16);  // made just now
    ImageFromRadio();
    zq::SetChanged(zq::MemoryImage[4]);
    ASSERT_NE(zq::SendMemory(key, zq::SendStart::ReadHeaderFirst), 0);
    EXPECT_EQ(Stamp(), "05MAR24 14:07:10");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(radio.image + 110 * kRec + 8), 16),
              "05MAR24 14:07:10");
  }
}

// F9 writes whatever the radio's header holds, even one it would answer in part; a
// send that reads the header first puts a proper one in place of an improper one, but
// writes nothing to a radio that does not answer in full.
TEST_F(Transfers, OnlyASendThatReadsTheHeaderFirstStopsAtAShortAnswer) {
  struct Case {
    zq::SendStart start;
    bool shortAnswer;
    int ok, writes;
  } cases[] = {
      {zq::SendStart::Write, true, 1, 111},
      {zq::SendStart::ReadHeaderFirst, false, 1, 111},  // an improper header
      {zq::SendStart::ReadHeaderFirst, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.start) * 2 + c.shortAnswer);
    m.Reboot();
    radio = virtualradio::Radio();
    SetUp();
    radio.faults.badPriority = !c.shortAnswer;
    radio.faults.shortAnswer = c.shortAnswer;
    EXPECT_EQ(zq::SendMemory(67, c.start) != 0, c.ok != 0);
    EXPECT_EQ(radio.writes, c.writes);
    if (!c.ok) {
      EXPECT_EQ(test::RowText(23, 12, 29), "Radio link failed!");
    }
    ExpectPortGivenBack();
  }
}

TEST_F(Transfers, UpdateToARadioWithAnotherStampSendsEverything) {
  ImageFromRadio();
  radio.faults.stamp = "01JAN24 10:00:01";
  // Nothing is marked, yet a stamp one second apart is enough to turn the update into a full send.
  ASSERT_NE(zq::SendMemory(63), 0);
  EXPECT_EQ(radio.writes, 111);
}

// Each link failure: its message, the image as it must be afterwards, the port back.
TEST_F(Transfers, ReceiveFailuresLeaveTheImageAsItWas) {
  struct Case {
    const char* name;
    virtualradio::Faults faults;
    const char* message;
    int reads;  // records the radio answered before the failure
  };
  auto with = [](auto set) {
    virtualradio::Faults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"no answer", with([](auto& f) { f.noAnswer = true; }),
       "Attempting to link to radio... Unsuccessful!", 0},
      {"short answer", with([](auto& f) { f.shortAnswer = true; }), "Radio link failed!", 1},
      {"bad priority", with([](auto& f) { f.badPriority = true; }), "Improper radio response!", 1},
      {"late echo", with([](auto& f) { f.lateEchoMs = 300; }), "Radio link failed!", 0},
      {"cable pulled at channel 21", with([](auto& f) { f.silentAfter = 1 + 3 + 3 * 20; }),
       "Radio link failed!", 21},
      {"wrong echo at channel 51", with([](auto& f) { f.wrongEchoAt = 1 + 3 + 3 * 50 + 2; }),
       "Radio link failed!", 51},
      {"cable pulled in the last bank record",
       with([](auto& f) { f.silentAfter = 1 + 3 * 110 + 1; }), "Radio link failed!", 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.Reboot();
    radio = virtualradio::Radio();  // byte counts start again: the faults hit where named
    SetUp();
    radio.faults = c.faults;
    for (int i = 0; i < zq::IMAGE_SIZE; ++i) zq::ImageBytes()[i] = uint8_t(i * 7);
    std::vector<uint8_t> before = Image();
    zq::ImageChanged = 0;
    EXPECT_EQ(zq::ReceiveMemory(), 0);
    EXPECT_EQ(radio.reads, c.reads);
    EXPECT_EQ(test::RowText(23, 12, 11 + int(std::strlen(c.message))), c.message);
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(zq::ImageChanged, 0);
    ExpectPortGivenBack();
  }
}

TEST_F(Transfers, UpdateRefusedByTheRadioHeaderChangesNothing) {
  struct Case {
    virtualradio::Faults faults;
    const char* message;
  } cases[2];
  cases[0].faults.badPriority = true;
  cases[0].message = "Improper radio response!";
  cases[1].faults.shortAnswer = true;
  cases[1].message = "Radio link failed!";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    m.Reboot();
    radio = virtualradio::Radio();
    SetUp();
    radio.faults = c.faults;
    ImageFromRadio();
    zq::SetChanged(zq::MemoryImage[3]);
    std::vector<uint8_t> before = Image();
    EXPECT_EQ(zq::SendMemory(63), 0);
    EXPECT_EQ(test::RowText(23, 12, 11 + int(std::strlen(c.message))), c.message);
    EXPECT_EQ(radio.writes, 0);
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(zq::ImageChanged, 0);
    ExpectPortGivenBack();
  }
}

TEST_F(Transfers, SendFailingPartWayKeepsTheUnsentMarks) {
  ImageFromRadio();
  // The header's request adds 3 bytes to the count, so the silence begins after two bytes of the
  // 31st packet.
  radio.faults.silentAfter = 1 + 30 * 21 + 5;  // falls silent inside the 31st packet
  EXPECT_EQ(zq::SendMemory(67), 0);
  EXPECT_EQ(test::RowText(23, 12, 29), "Radio link failed!");
  EXPECT_EQ(radio.writes, 30);
  for (int r = 0; r < 111; ++r) {
    // The image started with no marks, so the full send has marked all records first and cleared
    // each mark once its packet was through. Record 30, cut short, keeps its mark.
    EXPECT_EQ((zq::GetMarks(zq::MemoryImage[r]) & zq::MARK_CHANGED) != 0, r >= 30) << r;
  }
  // The image has the new stamp while the radio keeps the old one. As the two differ, a later
  // update sends everything.
  EXPECT_EQ(Stamp(), "05MAR24 14:07:09");
  EXPECT_EQ(zq::ImageChanged, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(radio.image + 110 * kRec + 8), 16),
            "01JAN24 10:00:00")
      << "the header goes last, so the radio keeps its old stamp";
  ExpectPortGivenBack();
}

// The radio drops a packet that stops part-way, so the next transfer's bytes are not
// taken as the rest of it.
TEST_F(Transfers, RadioForgetsAPacketLeftHalfSent) {
  ImageFromRadio();
  // 114 bytes less the 4 before the first packet is 110, which is five packets of 21 and five
  // bytes of the sixth.
  radio.faults.wrongEchoAt = 1 + 5 * 21 + 8;  // inside the sixth packet's record
  EXPECT_EQ(zq::SendMemory(67), 0);
  ASSERT_EQ(radio.writes, 5);
  // Only the faults are reset; the same radio keeps its half packet, which is what this test is
  // about.
  radio.faults = virtualradio::Faults();
  // Two seconds of virtual time pass, enough for the radio to drop the unfinished packet.
  m.host.Advance(2'000'000);  // the user reads the message, presses F9 again
  ASSERT_NE(zq::SendMemory(67), 0);
  ASSERT_EQ(radio.writeAddresses.size(), 5 + 111u);
  for (int i = 0; i < 111; ++i) {
    EXPECT_EQ(radio.writeAddresses[size_t(5 + i)], zq::ChannelAddress(i)) << i;
  }
  std::vector<uint8_t> sent = Image();
  for (int r = 0; r < 110; ++r) {
    // Stops at byte 24 because a packet does not carry the last two bytes of a record.
    EXPECT_EQ(std::memcmp(radio.image + r * kRec, sent.data() + r * kRec, 24), 0) << r;
  }
}

TEST_F(Transfers, SendWhoseFinalEchoIsWrongFails) {
  ImageFromRadio();
  radio.faults.wrongEchoAt = 1 + 111 * 21;
  EXPECT_EQ(zq::SendMemory(67), 0);
  EXPECT_EQ(test::RowText(23, 12, 29), "Radio link failed!");
  EXPECT_EQ(radio.writes, 111);
  ExpectPortGivenBack();
}

// Row 23 from column 10 to last: '#' for a shade in red on grey, ' ' for a blank in white
// on grey, '?' for anything else.
std::string Bar(int last) {
  std::string bar;
  for (int c = 10; c <= last; ++c) {
    uint8_t ch = test::CharAt(23, c), attr = test::AttrAt(23, c);
    bar += ch == 0xB1 && attr == 0x74 ? '#' : ch == ' ' && attr == 0x7F ? ' ' : '?';
  }
  return bar;
}

TEST_F(Transfers, ReceiveBarEmptiesFromTheRightTwoRecordsACell) {
  int requests = 0;
  std::vector<std::pair<int, std::string>> seen;  // reads done, the bar then
  line().onWrite = [&](uint8_t b) {
    // Requests after the header's: the bar shows the reads done so far.
    if (b == 0xDD && requests++ > 0) seen.emplace_back(requests - 2, Bar(65));
    radio.Receive(b, m.host.micros);
    Drain(m.host.micros);
  };
  ASSERT_NE(zq::ReceiveMemory(), 0);
  ASSERT_EQ(seen.size(), 110u);
  for (int k : {0, 1, 2, 3, 60, 109}) {
    // The first read of each pair blanks a cell: 1 and 2 reads give one blank, 3 give two, and 109
    // give 55 of the 56 cells.
    int blanks = (k + 1) / 2;
    EXPECT_EQ(seen[size_t(k)].second, std::string(56 - blanks, '#') + std::string(blanks, ' '))
        << k;
  }
}

TEST_F(Transfers, SendBarFillsFromTheLeftOnHalfTheRecordsPlusTheHeader) {
  struct Case {
    int key, marked, width;
  } cases[] = {{63, 2, 2}, {63, 3, 2}, {67, 0, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    m.Reboot();
    radio = virtualradio::Radio();
    SetUp();
    ImageFromRadio();
    line().sent.clear();
    for (int r = 0; r < c.marked; ++r) zq::SetChanged(zq::MemoryImage[7 * r]);
    std::vector<std::string> seen;        // the bar as each packet begins
    size_t before = c.key == 67 ? 1 : 4;  // the probe, and an update's header request
    line().onWrite = [&](uint8_t b) {
      size_t i = line().sent.size() - 1;
      if (i >= before && (i - before) % 21 == 0) seen.push_back(Bar(10 + c.width));
      radio.Receive(b, m.host.micros);
      Drain(m.host.micros);
    };
    ASSERT_NE(zq::SendMemory(c.key), 0);
    int packets = c.key == 67 ? 111 : c.marked + 1;
    ASSERT_EQ(seen.size(), size_t(packets));
    for (int p = 0; p < packets; ++p) {
      int shades = (p + 1) / 2;
      ASSERT_EQ(seen[size_t(p)].substr(0, size_t(c.width)),
                std::string(size_t(shades), '#') + std::string(size_t(c.width - shades), ' '))
          << p;
      ASSERT_EQ(seen[size_t(p)].back(), '?') << "the bar ends at its width";
    }
  }
}

TEST(TransferFormats, ChannelAddresses) {
  struct Case {
    int record;
    uint8_t address;
  } cases[] = {{0, 0x11}, {9, 0x1A}, {10, 0x21}, {99, 0xAA}, {100, 0xB1}, {109, 0xBA}, {110, 0x00}};
  // The high digit is the ten plus one and the low digit the unit plus one, so record 42 would be
  // 0x53 and 99 is 0xAA. The header, 110, does not follow this and has address 0.
  for (const Case& c : cases) EXPECT_EQ(zq::ChannelAddress(c.record), c.address) << c.record;
}

TEST(TransferFormats, StampText) {
  test::TestMachine m;
  // Room for 16 characters and the terminator.
  char text[17];
  zq::FormatStamp(text);
  EXPECT_STREQ(text, "05MAR24 14:07:09");
  m.host.start = {2024, 12, 31, 23, 59, 59, 0, 2};
  zq::FormatStamp(text);
  EXPECT_STREQ(text, "31DEC24 23:59:59");
  // One-digit fields and the year 2000 must be padded with zeros to keep the stamp at 16
  // characters.
  m.host.start = {2000, 1, 2, 3, 4, 5, 0, 0};
  zq::FormatStamp(text);
  EXPECT_STREQ(text, "02JAN00 03:04:05");
}

}  // namespace
