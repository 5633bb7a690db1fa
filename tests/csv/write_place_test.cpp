// The export's exact text, the import's placing into a memory, and the two together.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "csv/channel_rows.h"
#include "support/full_memory.h"

namespace {

// Checks csv::WriteChannels and csv::PlaceChannels on an array of memory records that belongs to
// the test. Channel fills one record, replacing its Flags whole and padding the label with blanks
// to 16 bytes; it leaves the marks alone. The fixture starts each test from the image that
// zq::ResetImage makes, copied into its own array, so what a test changes is never
// zq::MemoryImage. The last test sends a filled memory out as text and back in, and compares the
// two.
void Channel(zq::MemoryRecord& r, uint8_t flags, int32_t freq, const char* label) {
  r.Flags = flags;
  zq::SetFreq(r, freq);
  std::string l = label;
  l.resize(16, ' ');
  std::memcpy(r.Label, l.data(), 16);
}

class CsvImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset must come before the copy, which would otherwise carry over what an earlier test
    // left.
    zq::ResetImage();
    std::memcpy(image, zq::MemoryImage, sizeof image);
  }
  // Channels, bank labels and the header record lie in this one array; indices count from 0, so
  // location 13 is image[12].
  zq::MemoryRecord image[zq::RECORD_COUNT];
};

// The first row checks quoting, with the comma and the doubled quotes. TStep follows the band:
// 5.00 at 146.52 MHz and 12.50 at 462.5625 MHz.
TEST_F(CsvImageTest, ExportWritesTheGenericColumnsThenOursInCrLfLines) {
  Channel(image[0], zq::FLAG_HAS_FREQ, 1465200, "CALL, \"2M\"");
  Channel(image[12], zq::FLAG_HAS_FREQ | zq::FLAG_LOCKOUT | zq::FLAG_SECURE, 4625625, "FRS");
  Channel(image[13], zq::FLAG_LOCKOUT, 1465200, "EMPTY");  // holds no frequency: no row
  std::memcpy(image[zq::BANK_RECORD + 1].Label, "AIR,BAND        ", 16);
  // Bank 2 channel 3 is index 10 + 2 = 12, which is why the row of location 13 ends in the
  // priority Y.
  image[zq::HEADER_RECORD].Flags = 0x23;  // bank 2 channel 3
  // Bit 0 stands for bank 1, so BankEnabled is Y on the first row and N on the second.
  zq::SetMarks(image[zq::HEADER_RECORD], 0x0001);
  EXPECT_EQ(csv::WriteChannels(image),
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
            "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,Bank,BankLabel,"
            "BankEnabled,Secure,Priority\r\n"
            "1,\"CALL, \"\"2M\"\"\",146.520000,,0.000000,,88.5,88.5,023,NN,Auto,5.00,,,,,,,1,"
            "   BANK 1,Y,,\r\n"
            "13,FRS,462.562500,,0.000000,,88.5,88.5,023,NN,Auto,12.50,S,,,,,,2,\"AIR,BAND\",N,Y,"
            "Y\r\n");
}

TEST_F(CsvImageTest, ExportShowsForeignLabelBytesAsQuestionMarks) {
  // The Z ends the hex escape, as it is no hex digit; a letter from A to F there would be read as
  // part of it.
  Channel(image[0], zq::FLAG_HAS_FREQ, 1465200, "A\x01\xE9Z");
  std::string text = csv::WriteChannels(image);
  EXPECT_NE(text.find("\r\n1,A??Z,146.520000,"), std::string::npos);
}

// Location 6 lies in bank 1 and 31 in bank 4, so bits 0 and 3 make the 0x0009 expected below.
TEST_F(CsvImageTest, PlacingMarksChannelsChangedAndEnablesABankByItsFirstFrequency) {
  image[5].Flags |= 0x01;  // a bit of the radio's, which must stay
  Channel(image[40], zq::FLAG_HAS_FREQ, 1465200, "KEPT");
  csv::ReadResult read = csv::ReadChannels(
      "Location,Name,Frequency,Skip\r\n6,NEW,146.52,S\r\n31,THIRTY-ONE,121.5,\r\n", 0);
  ASSERT_EQ(read.rows.size(), 2u);
  csv::PlaceChannels(image, read);

  EXPECT_EQ(image[5].Flags, zq::FLAG_HAS_FREQ | zq::FLAG_LOCKOUT | 0x01);
  EXPECT_EQ(zq::GetFreq(image[5]), 1465200);
  EXPECT_EQ(std::string(image[30].Label, 16), "THIRTY-ONE      ");
  EXPECT_EQ(image[30].Flags, zq::FLAG_HAS_FREQ);  // unlocked, as a typed frequency unlocks
  for (int i : {5, 30}) EXPECT_TRUE(zq::GetMarks(image[i]) & zq::MARK_CHANGED) << i;
  // A channel the file does not name keeps its content and gets no changed mark.
  EXPECT_EQ(zq::GetMarks(image[40]) & zq::MARK_CHANGED, 0);
  EXPECT_EQ(std::string(image[40].Label, 16), "KEPT            ");
  uint16_t headerMarks = zq::GetMarks(image[zq::HEADER_RECORD]);
  EXPECT_EQ(headerMarks & zq::BANK_MASK_BITS, 0x0009);  // bank 4 enabled beside bank 1
  EXPECT_TRUE(headerMarks & zq::MARK_CHANGED);
  EXPECT_EQ(zq::GetMarks(image[zq::BANK_RECORD + 3]) & zq::MARK_CHANGED, 0);  // label unchanged
}

// Location 1 is in bank 1 and 22 is channel 2 of bank 3. That gives the mask 0x0004 and the
// priority byte 0x32.
TEST_F(CsvImageTest, BankEnabledAndPriorityColumnsDecide) {
  csv::PlaceChannels(image,
                     csv::ReadChannels("Location,Frequency,BankEnabled,BankLabel,Priority\r\n"
                                       "1,146.52,N,FIRST,\r\n22,146.52,Y,,Y\r\n",
                                       0));
  // An explicit N beats the rule that a first frequency enables its bank.
  EXPECT_EQ(zq::GetMarks(image[zq::HEADER_RECORD]) & zq::BANK_MASK_BITS, 0x0004);
  EXPECT_EQ(image[zq::HEADER_RECORD].Flags, 0x32);
  EXPECT_EQ(std::string(image[zq::BANK_RECORD].Label, 16), "FIRST           ");
  EXPECT_TRUE(zq::GetMarks(image[zq::BANK_RECORD]) & zq::MARK_CHANGED);
  // The BankLabel column is there but empty on this row, which blanks the label.
  EXPECT_EQ(std::string(image[zq::BANK_RECORD + 2].Label, 16), std::string(16, ' '));
}

TEST_F(CsvImageTest, AFullMemoryComesBackThroughExportAndImport) {
  // A second array, so the import starts from the reset image and not from the data it is compared
  // with.
  zq::MemoryRecord full[zq::RECORD_COUNT];
  test::FillFullMemory(full);
  csv::ReadResult read = csv::ReadChannels(csv::WriteChannels(full), 0);
  EXPECT_TRUE(read.fileError.empty());
  EXPECT_EQ(read.refusedCount, 0);
  // The message indexes the list, which is fine because gtest evaluates it on failure alone, when
  // the list is not empty.
  EXPECT_TRUE(read.problems.InLineOrder().empty()) << read.problems.InLineOrder()[0].reason;
  csv::PlaceChannels(image, read);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(image[i].Flags, full[i].Flags) << i;
    EXPECT_EQ(zq::GetFreq(image[i]), zq::GetFreq(full[i])) << i;
    EXPECT_EQ(std::string(image[i].Label, 16), std::string(full[i].Label, 16)) << i;
  }
  for (int b = 0; b < 10; ++b) {
    EXPECT_EQ(std::string(image[zq::BANK_RECORD + b].Label, 16),
              std::string(full[zq::BANK_RECORD + b].Label, 16))
        << b;
  }
  EXPECT_EQ(image[zq::HEADER_RECORD].Flags, full[zq::HEADER_RECORD].Flags);
  // Masked to the bank bits, because placing sets changed marks that the source need not have.
  EXPECT_EQ(zq::GetMarks(image[zq::HEADER_RECORD]) & zq::BANK_MASK_BITS,
            zq::GetMarks(full[zq::HEADER_RECORD]) & zq::BANK_MASK_BITS);
}

// Which memory a row carries decides its marks where the file has no column for them.
TEST_F(CsvImageTest, MarksGoWithTheMemoryARowCarries) {
  struct Case {
    const char* what;
    std::string rows;  // after "Location,Name,Frequency"
    bool replace;
    // Channel 1 (record 0) and 2 after placing: secure marks, and the priority channel.
    bool secure1, secure2;
    uint8_t priority;
    std::string note;  // a note the placing must give, or ""
  } cases[] = {
      {"the channel's own frequency keeps its marks, whatever the name", "1,RENAMED,146.52\n",
       false, true, false, 0x11, ""},
      {"a swap: the marks follow their memories", "1,B,162.55\n2,A,146.52\n", false, false, true,
       0x12, "channel 1 moved to 2: its secure mark and priority follow"},
      {"a copy elsewhere while the memory stays is a new memory", "2,A,146.52\n", false, true,
       false, 0x11, ""},
      {"the same frequency under another name is a new memory", "1,B,162.55\n2,Z,146.52\n", false,
       false, false, 0x11,
       "channel 1, the priority channel, holds another memory now; the priority stays on it"},
      {"--replace moves a memory from a channel the file leaves out", "2,A,146.52\n", true, false,
       true, 0x12, "channel 1 moved to 2"},
  };
  for (const Case& c : cases) {
    zq::MemoryRecord img[zq::RECORD_COUNT];
    std::memcpy(img, image, sizeof img);
    Channel(img[0], zq::FLAG_HAS_FREQ | zq::FLAG_SECURE, 1465200, "A");
    Channel(img[1], zq::FLAG_HAS_FREQ, 1625500, "B");
    img[zq::HEADER_RECORD].Flags = 0x11;
    csv::Placed placed = csv::PlaceChannels(
        img, csv::ReadChannels("Location,Name,Frequency\n" + c.rows, 0), c.replace);
    EXPECT_EQ((img[0].Flags & zq::FLAG_SECURE) != 0, c.secure1) << c.what;
    EXPECT_EQ((img[1].Flags & zq::FLAG_SECURE) != 0, c.secure2) << c.what;
    EXPECT_EQ(img[zq::HEADER_RECORD].Flags, c.priority) << c.what;
    std::string notes;
    for (const csv::Problem& p : placed.notes) notes += p.reason + "\n";
    if (c.note.empty()) {
      EXPECT_EQ(notes, "") << c.what;
    } else {
      EXPECT_NE(notes.find(c.note), std::string::npos) << c.what << ": " << notes;
    }
  }
}

TEST_F(CsvImageTest, PlacingWhatIsThereAlreadyMarksNothing) {
  Channel(image[0], zq::FLAG_HAS_FREQ | zq::FLAG_SECURE, 1465200, "A");
  csv::Placed placed = csv::PlaceChannels(
      image, csv::ReadChannels("Location,Name,Frequency,BankLabel\n1,A,146.52,   BANK 1\n", 0));
  EXPECT_FALSE(placed.changed.Any());
  for (int i = 0; i < zq::RECORD_COUNT; ++i) {
    EXPECT_EQ(zq::GetMarks(image[i]) & zq::MARK_CHANGED, 0) << i;
  }
}

}  // namespace
