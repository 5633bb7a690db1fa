/*
 * Checks how the memory image is laid out in bytes, how the path of its file is built, and which
 * files a load accepts. Tests that need the global image or program path make an Image first,
 * whose constructor sets the globals the zq functions read. The field tests write through the
 * setters and then look at raw bytes, so a change of layout shows up here. The load test compares
 * the whole image as one string, because a refused file must leave the defaults in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "support/machine.h"

namespace {

using test::TestMachine;

std::string ImageAsString() {
  return std::string(reinterpret_cast<const char*>(zq::ImageBytes()), zq::IMAGE_SIZE);
}

// A machine with the program at C:\ZQ5270.EXE and DEFAULT as the current memory file.
struct Image : TestMachine {
  Image() {
    std::strcpy(zq::ProgramPath, "C:\\ZQ5270.EXE");
    // Copies exactly eight bytes, seven letters and a zero, because the name is a fixed field that
    // need not end in a zero.
    std::memcpy(zq::Config.FileName, "DEFAULT\0", 8);
  }
};

std::string Pattern(size_t n) {
  std::string s(n, 0);
  // The bytes run 3, 10, 17 and so on and repeat only after 256, so data loaded at a shifted
  // offset would not compare equal.
  for (size_t i = 0; i < n; ++i) s[i] = char(i * 7 + 3);
  return s;
}

TEST(ImageDefaults, EmptyLockedOutChannelsAndBankLabels) {
  Image m;
  zq::ResetImage();
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord& r = zq::MemoryImage[i];
    ASSERT_EQ(r.Flags, zq::FLAG_LOCKOUT) << i;
    ASSERT_EQ(std::string(r.Label, 16), std::string(16, ' ')) << i;
    ASSERT_EQ(zq::GetFreq(r), 0);
    ASSERT_EQ(zq::GetMarks(r), 0);
  }
  EXPECT_EQ(std::string(zq::MemoryImage[100].Label, 16), "   BANK 1       ");
  EXPECT_EQ(std::string(zq::MemoryImage[109].Label, 16), "   BANK 0       ");
  EXPECT_EQ(zq::MemoryImage[105].Flags, 0);
  EXPECT_EQ(zq::Priority(), 0x11);
  EXPECT_EQ(zq::BankMask(), 1);
  EXPECT_EQ(zq::GetMarks(zq::Header()), 1);
  EXPECT_EQ(std::string(zq::Header().Label, 16), std::string(16, '\0'));
  // The header starts at byte 2860, which leaves it the last 26 of the 2886 bytes.
  const uint8_t* header = zq::ImageBytes() + 2860;
  for (int i = 1; i < 8; ++i) EXPECT_EQ(header[i], 0) << i;
}

TEST(ImageFields, LittleEndianFreqAndMarks) {
  Image m;
  zq::MemoryRecord& r = zq::MemoryImage[3];
  // 1465200 is 0x165B70, so the lowest byte, 0x70, comes first and the fourth is zero.
  zq::SetFreq(r, 1465200);
  EXPECT_EQ(r.Freq[0], 0x70);
  EXPECT_EQ(r.Freq[1], 0x5B);
  EXPECT_EQ(r.Freq[2], 0x16);
  EXPECT_EQ(r.Freq[3], 0x00);
  // A negative value must come back with its sign, so all four bytes have to be stored and joined
  // again.
  zq::SetFreq(r, -2);
  EXPECT_EQ(zq::GetFreq(r), -2);
  zq::SetMarks(r, 0);
  zq::SetChanged(r);
  EXPECT_EQ(r.Marks[1], 0x10);
  zq::SetMarks(zq::Header(), zq::MARK_CHANGED | 1);
  // The ten bank bits share the header's marks with the changed mark, so setting them must leave
  // that mark alone.
  zq::SetBankMask(0x3FF);
  EXPECT_EQ(zq::GetMarks(zq::Header()), zq::MARK_CHANGED | 0x3FF);
}

TEST(ImageFields, BankBitsRoundTripInTheRadiosOrder) {
  struct Case {
    uint16_t mask;
    uint8_t byte2, byte3;
  } cases[] = {
      {0x001, 0x10, 0x00},  // bank 1: bit 4 of byte 2
      {0x008, 0x80, 0x00},  // bank 4
      {0x010, 0x01, 0x00},  // bank 5: bit 0 of byte 2
      {0x080, 0x08, 0x00},  // bank 8
      {0x100, 0x00, 0x10},  // bank 9: bit 4 of byte 3
      {0x200, 0x00, 0x20},  // bank 10
      {0x3FF, 0xFF, 0x30},
  };
  for (const Case& c : cases) {
    // 0xCF has only bits 4 and 5 clear, the two that banks 9 and 10 use. Bank 9 therefore turns it
    // into 0xDF.
    uint8_t b2 = 0, b3 = 0xCF;  // the radio's own bits of byte 3 stay
    zq::BankBitsFromMask(c.mask, b2, b3);
    EXPECT_EQ(b2, c.byte2) << c.mask;
    EXPECT_EQ(b3, c.byte3 | 0xCF) << c.mask;
    EXPECT_EQ(zq::BankMaskFromBits(c.byte2, uint8_t(c.byte3 | 0xCF)), c.mask);
  }
}

TEST(MakeDatPath, DirectoryOfProgramAndUpToEightCharacters) {
  Image m;
  char path[80];
  std::strcpy(zq::ProgramPath, "C:\\RADIO\\ZQ5270.EXE");
  zq::MakeDatPath(path, "DEFAULT");
  EXPECT_STREQ(path, "C:\\RADIO\\DEFAULT.DAT");
  const char eight[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // no terminator
  char field[9];
  std::memcpy(field, eight, 8);
  // A ninth character that would appear in the path if more than eight were read.
  field[8] = 'X';
  zq::MakeDatPath(path, field);
  EXPECT_STREQ(path, "C:\\RADIO\\ABCDEFGH.DAT");
  std::strcpy(zq::ProgramPath, "\\ZQ5270.EXE");
  // A zero inside the field ends the name early, so YZ is not used.
  zq::MakeDatPath(path, "X\0YZ");
  EXPECT_STREQ(path, "\\X.DAT");
  // A program directory longer than the room left is cut short, never overrun.
  std::string longPath = "C:\\" + std::string(70, 'D') + "\\Z.EXE";
  std::snprintf(zq::ProgramPath, sizeof zq::ProgramPath, "%s", longPath.c_str());
  char guarded[81];
  guarded[80] = 0x5A;
  zq::MakeDatPath(guarded, "DEFAULT");
  // The directory takes 74 characters and DEFAULT.DAT 11 more, 85 in all. 79 and the terminator
  // fill the 80 bytes, and the guard byte after them must survive.
  EXPECT_EQ(std::strlen(guarded), 79u);
  EXPECT_EQ(guarded[80], 0x5A);
}

TEST(LoadImage, OnlyAFileOfExactly2886BytesIsLoaded) {
  struct Case {
    const char* what;
    int size;  // -1: no file
    bool loads;
  } cases[] = {{"missing", -1, false},
               {"empty", 0, false},
               {"2885", 2885, false},
               {"2887", 2887, false},
               {"2886", 2886, true}};
  for (const Case& c : cases) {
    Image m;
    zq::ResetImage();
    std::string defaults = ImageAsString();
    if (c.size >= 0) m.WriteFile("default.dat", Pattern(size_t(c.size)));
    zq::MemoryImage[0].Flags = 0x77;  // loading starts from the defaults
    zq::ImageChanged = 1;
    zq::LoadImage();
    EXPECT_EQ(ImageAsString(), c.loads ? Pattern(2886) : defaults) << c.what;
    EXPECT_EQ(zq::ImageChanged, 1) << c.what;  // not touched by a load
    // A load neither creates a missing file nor removes one it refuses.
    EXPECT_EQ(m.FileExists("DEFAULT.DAT") || m.FileExists("default.dat"), c.size >= 0);
  }
}

}  // namespace
