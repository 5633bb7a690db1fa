// send --dry-run and update --dry-run: exactly what would be written, nothing written;
// an update reads only the radio's header to know whether it would be all 111 records.
#include <cstring>
#include <filesystem>

#include "files/files_fixture.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

constexpr int kRec = 26;

std::string Memory() {
  filestest::ImageBytes image;
  for (int r = 0; r < 20; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, "DRY " + std::to_string(r));
  }
  return image.str();
}

class DryRun : public Shell {
 protected:
  // The radio holds FIELD as sent; then channels 3 and 15 are edited in FIELD.
  void SetUp() override {
    Shell::SetUp();
    m.WriteFile("FIELD.DAT", Memory());
    ASSERT_EQ(Run({"send", "FIELD"}), 0) << err;
    ASSERT_EQ(Run({"set", "FIELD", "3,15", "--label", "EDITED"}), 0) << err;
    file = m.ReadFile("FIELD.DAT");
    radioBefore = RadioImage();
    versions = m.Ids("FIELD").size();
  }
  void ExpectNothingWritten() {
    EXPECT_TRUE(m.ReadFile("FIELD.DAT") == file);
    EXPECT_TRUE(RadioImage() == radioBefore);
    EXPECT_EQ(m.Ids("FIELD").size(), versions);
    EXPECT_NE(out.find("nothing was written (--dry-run)\n"), std::string::npos) << out;
  }
  std::string file, radioBefore;
  size_t versions = 0;
};

TEST_F(DryRun, SaysWhatWouldBeWrittenAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
    int reads;  // of the radio
  } cases[] = {
      {{"send", "--dry-run", "FIELD"},
       "would write all 111 records of @FILE to the radio on COM1 (/dev/ttyS0): the 100 "
       "channels (20 with a frequency), the 10 bank labels, and the header last with a new "
       "stamp\n",
       0},
      {{"update", "--dry-run", "FIELD"},
       "would write 3 records of @FILE to the radio on COM1 (/dev/ttyS0): Bank 1 channel 3, "
       "Bank 2 channel 5, Header (the header last, with a new stamp)\n",
       1},
      {{"send", "--dry-run", "--backup", "FIELD"},
       "would first read all 111 records of the radio on COM1 (/dev/ttyS0) and keep them in "
       "@FILE's history\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    int reads = radio.reads, received = int(radio.received);
    EXPECT_EQ(Run(c.args), 0) << err;
    std::string says = c.says;
    says.replace(says.find("@FILE"), 5, m.dir + "/FIELD.DAT");
    EXPECT_NE(out.find(says), std::string::npos) << out;
    EXPECT_EQ(radio.reads - reads, c.reads);
    if (c.reads == 0) {
      EXPECT_EQ(radio.received, received) << "a send's dry run needs no link";
    }
    EXPECT_EQ(radio.writes, 111) << "only the first send's";
    ExpectNothingWritten();
  }
}

TEST_F(DryRun, AnUpdateToARadioWithAnotherStampWouldWriteEverything) {
  std::memcpy(radio.image + 110 * kRec + 8, "01JAN99 00:00:00", 16);
  radioBefore = RadioImage();
  EXPECT_EQ(Run({"update", "--dry-run", "--json", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("\"radio_stamp\": \"01JAN99 00:00:00\", \"all\": true, \"records\": 111"),
            std::string::npos)
      << out;
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == file);
  EXPECT_TRUE(RadioImage() == radioBefore);

  EXPECT_EQ(Run({"update", "--dry-run", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("the radio on COM1 (/dev/ttyS0) has the stamp '01JAN99 00:00:00', not " +
                     m.dir + "/FIELD.DAT's '"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("would write all 111 records"), std::string::npos) << out;

  radio.faults.noAnswer = true;
  EXPECT_EQ(Run({"update", "--dry-run", "FIELD"}), 1) << err;
  EXPECT_NE(err.find("Unsuccessful"), std::string::npos) << err;
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == file);
}

TEST_F(DryRun, AnUpdateWithNothingChangedWouldSendNothing) {
  ASSERT_EQ(Run({"update", "FIELD"}), 0) << err;
  file = m.ReadFile("FIELD.DAT");
  radioBefore = RadioImage();
  versions = m.Ids("FIELD").size();
  EXPECT_EQ(Run({"update", "--dry-run", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("nothing to send: the radio on COM1 (/dev/ttyS0) has the stamp of"),
            std::string::npos)
      << out;
  ExpectNothingWritten();
}

}  // namespace
