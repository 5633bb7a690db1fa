// The F7 panel's work on files: choosing, beginning, deleting and printing memory
// files, and keeping an image that could not be saved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "files/catalogue.h"
#include "files/file_selector.h"
#include "files_fixture.h"
#include "support/file_size_limit.h"

namespace {

using filestest::ImageBytes;
using filestest::Name8;

// Plays keys into zq::FileSelector and checks what it does to the files, the configuration and the
// image in memory. A test queues its input on m.host before the call, since the panel runs until a
// key ends it; a function given to Then runs at its place among the keys and looks at the screen
// while the panel is open. After the return come the checks of the result, the file name and the
// disk. In these tests the result is 2 when a file was taken, 1 when the current file was deleted
// and 0 otherwise.
enum : uint8_t { kF6 = 64, kF8 = 66, kUp = 72, kDown = 80 };

// An image with one channel whose label tells, once loaded, which file it came from.
std::string Labelled(const std::string& label) {
  ImageBytes image;
  image.Flags(0, zq::FLAG_HAS_FREQ);
  image.Freq(0, 1465200);
  image.Label(0, label);
  return image.str();
}

// Reads a fixed 16 bytes, so expected labels must be padded with blanks.
std::string FirstLabel() { return std::string(zq::MemoryImage[0].Label, 16); }

// The current file FIELD sorts between the other two, so one Up reaches AIR and one Down reaches
// MARINE.
class SelectorFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.WriteFile("AIR.DAT", Labelled("AIR"));
    m.WriteFile("FIELD.DAT", Labelled("FIELD"));
    m.WriteFile("MARINE.DAT", Labelled("MARINE"));
    // The name must be set before LoadImage, which loads the file it names.
    filestest::SetProgram("FIELD");
    zq::LoadImage();
    // Both change flags start at 0, so a value seen later was set by the test or by the panel.
    zq::ImageChanged = 0;
    zq::ConfigChanged = 0;
  }
  test::TestMachine m;
};

TEST_F(SelectorFilesTest, EnterOnAHighlightedFileLoadsIt) {
  m.host.Ext(kDown);
  m.host.Keys("\r");
  EXPECT_EQ(zq::FileSelector(), 2);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("MARINE\0\0", 8));
  EXPECT_EQ(zq::ConfigChanged, 1);
  EXPECT_EQ(FirstLabel(), "MARINE          ");
}

// The configuration counts as changed even though the name taken is the one already set.
TEST_F(SelectorFilesTest, EnterAsTheFirstKeyReloadsTheCurrentFile) {
  zq::MemoryImage[0].Label[0] = '#';  // not marked changed: the reload replaces it
  m.host.Keys("\r");
  EXPECT_EQ(zq::FileSelector(), 2);
  EXPECT_EQ(zq::ConfigChanged, 1);
  EXPECT_EQ(FirstLabel(), "FIELD           ");
}

TEST_F(SelectorFilesTest, ATypedNewNameBeginsANewMemory) {
  m.host.Keys("new\x1b");  // Esc: nothing changes
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_EQ(FirstLabel(), "FIELD           ");
  // Typing overwrites the field that holds FIELD. The two blanks fill it to 8 characters and come
  // back as zero bytes in the stored name.
  m.host.Keys("newone  \r");
  EXPECT_EQ(zq::FileSelector(), 2);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("NEWONE\0\0", 8));
  EXPECT_EQ(FirstLabel(), std::string(16, ' '));
  // A new memory starts with its channels empty: locked out, with no frequency flag.
  EXPECT_EQ(zq::MemoryImage[0].Flags, zq::FLAG_LOCKOUT);
  EXPECT_FALSE(m.FileExists("NEWONE.DAT"));  // made by the first save
}

TEST_F(SelectorFilesTest, ChangesAreSavedBeforeTheListOpens) {
  zq::MemoryImage[0].Label[0] = '#';
  zq::ImageChanged = 1;
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_EQ(zq::ImageChanged, 0);
  // Byte 8 of the file is the first character of the first channel's label.
  EXPECT_EQ(m.ReadFile("FIELD.DAT")[8], '#');
}

TEST_F(SelectorFilesTest, DeletingAnotherFileKeepsTheHighlightOnTheCurrentOne) {
  m.host.Ext(kUp);  // AIR
  m.host.Ext(kF6);
  m.host.Keys("y");
  // Row 13 is the first row of the list window. FIELD moves up to it from row 14, and the question
  // in row 24 is gone again.
  m.host.Then([] {
    EXPECT_EQ(zq::FileCatalogue.count, 2);
    EXPECT_EQ(zq::FileCatalogue.highlight, 0);  // FIELD, now first
    EXPECT_EQ(test::RowText(13, 42, 49), "FIELD   ");
    EXPECT_EQ(test::AttrAt(13, 42), 0x7F);
    EXPECT_EQ(test::RowText(24, 30, 33), "    ");
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_FALSE(m.FileExists("AIR.DAT"));
  EXPECT_EQ(FirstLabel(), "FIELD           ");
}

// The name stays in the configuration although its file is gone, so ConfigChanged stays 0, while
// the image goes back to an empty memory.
TEST_F(SelectorFilesTest, DeletingTheCurrentFileLeavesTheDefaults) {
  m.host.Ext(kF6);
  m.host.Then([] {
    // 0xFF is the highlight 0x7F with the blink bit 0x80 added.
    EXPECT_EQ(test::AttrAt(14, 42), 0xFF);  // FIELD blinks while asked about
    EXPECT_EQ(test::RowText(24, 30, 33), "Y/N ");
  });
  m.host.Keys("Y");
  m.host.Then([] { EXPECT_EQ(zq::FileCatalogue.current, -1); });
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 1);
  EXPECT_FALSE(m.FileExists("FIELD.DAT"));
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("FIELD\0\0\0", 8));
  EXPECT_EQ(zq::ConfigChanged, 0);
  EXPECT_EQ(FirstLabel(), std::string(16, ' '));
}

TEST_F(SelectorFilesTest, EnterInListModeAfterTheListWasEmptiedTakesTheTypedName) {
  m.host.Keys("KEEP");
  // One round for each of the fixture's three files.
  for (int i = 0; i < 3; ++i) {
    m.host.Ext(kF6);
    m.host.Keys("y");
  }
  m.host.Ext(kDown);  // list mode; beeps on the empty list
  m.host.Keys("\r");
  EXPECT_EQ(zq::FileSelector(), 2);
  // KEEP was typed over FIELD, and the fifth letter of the old name is still there.
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("KEEPD\0\0\0", 8));
  EXPECT_FALSE(m.FileExists("AIR.DAT"));
  EXPECT_FALSE(m.FileExists("MARINE.DAT"));
}

TEST_F(SelectorFilesTest, F8PrintsTheHighlightedFileWhileItsRowBlinks) {
  bool sawMarks = false;
  // The hook runs for every byte printed; the flag limits the checks to the first one, when
  // printing is surely under way. After the run the flag also proves that something was printed.
  m.host.onPrint = [&](uint8_t) {
    if (!sawMarks) {
      sawMarks = true;
      EXPECT_EQ(test::AttrAt(13, 42), 0xFF);  // AIR, marked
      EXPECT_EQ(test::RowText(24, 65, 71), " Print ");
      EXPECT_EQ(test::AttrAt(24, 65) & 0x80, 0x80);  // blinking
    }
  };
  m.host.Ext(kUp);
  m.host.Ext(kF8);
  // Queued behind F8, so it sees the panel after printing: both blink bits must be off again.
  m.host.Then([] {
    EXPECT_EQ(test::AttrAt(13, 42), 0x7F);
    EXPECT_EQ(test::AttrAt(24, 65) & 0x80, 0);
  });
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_TRUE(sawMarks);
  EXPECT_EQ(m.host.printed.rfind("File:  AIR     ", 0), 0u);
  EXPECT_NE(m.host.printed.find("146.5200    AIR             "), std::string::npos);
  EXPECT_EQ(m.host.printed.back(), '\f');
  // Printing AIR must not leave its content in memory in place of the current file's.
  EXPECT_EQ(FirstLabel(), "FIELD           ");  // the image in use is untouched
}

TEST_F(SelectorFilesTest, MissingPrinterIsReportedAndClearedByTheNextPrint) {
  m.host.printerPresent = false;
  m.host.Ext(kF8);
  // The printer comes back between the two F8 keys, so the second one succeeds and must blank the
  // message.
  m.host.Then([this] {
    EXPECT_EQ(test::RowText(23, 12, 29), "Printer not ready!");
    m.host.printerPresent = true;
  });
  m.host.Ext(kF8);
  m.host.Then([] { EXPECT_EQ(test::RowText(23, 12, 34), std::string(23, ' ')); });
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_EQ(m.host.printed.rfind("File:  FIELD   ", 0), 0u);
}

TEST_F(SelectorFilesTest, AnImageThatCouldNotBeSavedIsKeptBeforeAReload) {
  // The current file has the wrong size, so the save on opening fails.
  m.WriteFile("FIELD.DAT", std::string(2885, '\0'));
  zq::MemoryImage[0].Label[0] = '#';
  zq::ImageChanged = 1;
  // Choosing AIR would replace the unsaved image, which is what makes the panel write the .SAV
  // copy first.
  m.host.Ext(kUp);
  m.host.Keys("\r");
  EXPECT_EQ(zq::FileSelector(), 2);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("AIR\0\0\0\0\0", 8));
  EXPECT_EQ(FirstLabel(), "AIR             ");
  ASSERT_TRUE(m.FileExists("FIELD.SAV"));
  EXPECT_EQ(m.ReadFile("FIELD.SAV").size(), 2886u);
  EXPECT_EQ(m.ReadFile("FIELD.SAV")[8], '#');
  EXPECT_EQ(m.ReadFile("FIELD.DAT").size(), 2885u);
  std::string note = "Unsaved memory kept in " + m.dir + "/FIELD.SAV";
  // Columns 12 to 80 are 69 characters; the note must blank whatever lies to its right.
  EXPECT_EQ(test::RowText(23, 12, 80), note + std::string(69 - note.size(), ' '));
  EXPECT_EQ(test::AttrAt(23, 12), 0x0E);
  EXPECT_EQ(zq::ImageChanged, 0);  // the file loaded is as on disk
}

TEST_F(SelectorFilesTest, AnImageThatCouldNeitherBeSavedNorKeptStaysInUse) {
  m.WriteFile("FIELD.DAT", std::string(2885, '\0'));
  // No copy can be written anywhere.
  test::FileSizeLimit full(1000);
  zq::MemoryImage[0].Label[0] = '#';
  zq::ImageChanged = 1;
  m.host.Ext(kUp);
  m.host.Keys("\r");
  // With no copy made, the choice of AIR is dropped: name, image and changed flag stay, so the
  // edit can still be saved later.
  EXPECT_EQ(zq::FileSelector(), 0);
  EXPECT_EQ(Name8(zq::Config.FileName), std::string("FIELD\0\0\0", 8));
  EXPECT_EQ(zq::ConfigChanged, 0);
  EXPECT_EQ(zq::MemoryImage[0].Label[0], '#');
  EXPECT_EQ(zq::ImageChanged, 1);
  EXPECT_EQ(test::RowText(23, 12, 45), "Memory not saved; file not changed");
}

// Needs a file system that tells upper from lower case, or the two writes would go to one file.
TEST(SelectorTwins, NamesThatDifferOnlyInCaseAreOneEntryAndF6DeletesTheFileShown) {
  test::TestMachine m;
  m.WriteFile("DEFAULT.DAT", Labelled("UPPER"));
  m.WriteFile("default.dat", Labelled("LOWER"));
  filestest::SetProgram("DEFAULT");
  zq::LoadImage();
  // Shows which of the two files is in use before the deletion, without which the later checks
  // would prove nothing.
  ASSERT_EQ(FirstLabel(), "UPPER           ");
  m.host.Then([] {
    EXPECT_EQ(zq::FileCatalogue.count, 1);
    EXPECT_EQ(test::RowText(14, 42, 49), "        ");
  });
  m.host.Ext(kF6);
  m.host.Keys("y");
  m.host.Then([] { EXPECT_EQ(zq::FileCatalogue.count, 1); });  // the other spelling
  m.host.Keys("\x1b");
  EXPECT_EQ(zq::FileSelector(), 1);
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));
  EXPECT_TRUE(m.FileExists("default.dat"));
  // The other spelling now answers to the same name, so the image is reloaded from it instead of
  // being reset to an empty memory.
  EXPECT_EQ(FirstLabel(), "LOWER           ");  // what is shown is what is on disk
}

}  // namespace
