// import over a memory that holds channels: what a file leaves out is kept, what it
// empties is cleared, and what the import says comes as FILE:LINE lines, bounded.
#include <algorithm>
#include <fstream>
#include <string>

#include "cli/cli_fixture.h"
#include "csv/csv_columns.h"
#include "csv/csv_text.h"
#include "support/full_memory.h"

namespace {

class ImportOverTest : public clitest::CliTest {
 protected:
  void SetUp() override {
    m.WriteFile("FIELD.DAT", test::FullMemoryBytes());
    m.WriteFile("BEFORE.DAT", test::FullMemoryBytes());
  }
  std::string Csv(const std::string& text) {
    std::string path = m.tempDir + "/list.csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Changes() { return Run({"diff", "BEFORE", "FIELD"}).out; }
};

TEST_F(ImportOverTest, ColumnsTheFileLacksKeepWhatEachChannelHolds) {
  // Channel 2 holds 'A, B', secure; channel 4 '  LEAD', locked out.
  struct Case {
    const char* text;
    std::string changes;
  } cases[] = {
      {"Location,Name,Frequency\n2,NEW,146.52\n4,,146.53\n",
       "channel 2 (bank 1 channel 2): frequency 118.0000 -> 146.5200, label 'A, B' -> 'NEW'\n"
       "channel 4 (bank 1 channel 4): frequency 406.0000 -> 146.5300, label '  LEAD' -> ''\n"},
      {"Location,Frequency\n2,146.52\n",
       "channel 2 (bank 1 channel 2): frequency 118.0000 -> 146.5200\n"},
      {"Location,Frequency,Name,Skip,Secure\n2,146.52,,,\n4,146.53,X,,N\n",
       "channel 2 (bank 1 channel 2): frequency 118.0000 -> 146.5200, label 'A, B' -> '', secure "
       "yes -> no\n"
       "channel 4 (bank 1 channel 4): frequency 406.0000 -> 146.5300, label '  LEAD' -> 'X', L/O "
       "yes -> "
       "no\n"},
  };
  for (const Case& c : cases) {
    m.WriteFile("FIELD.DAT", test::FullMemoryBytes());
    EXPECT_EQ(Run({"import", Csv(c.text), "FIELD"}).status, 0) << c.text;
    EXPECT_EQ(Changes(), c.changes) << c.text;
  }
}

TEST_F(ImportOverTest, TheGenericColumnsAloneGoBackOverTheMemoryWithoutLoss) {
  // What another tool writes back of our export: its own 18 columns, ours dropped.
  std::string text = Run({"export", "FIELD"}).out, generic;
  csv::RecordReader reader(text);
  for (csv::Record record; reader.Next(record);) {
    record.fields.resize(size_t(csv::kColumnCount - 5));
    generic += csv::RecordLine(record.fields);
  }
  ASSERT_EQ(generic.find("BankLabel"), std::string::npos);
  clitest::Result r = Run({"import", Csv(generic), "FIELD"});
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir + "/FIELD.DAT: 100 channels imported\n");
  EXPECT_EQ(Changes(), "");
}

TEST_F(ImportOverTest, EmptyFrequenciesAndReplaceClearAndTheDryRunShowsItAsDiffWould) {
  const std::string in = Csv("Location,Name,Frequency\n1,ONE,146.52\n3,,\n");
  clitest::Result dry = Run({"import", in, "FIELD", "--replace", "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.err, "zq5270-cli: " + in + ": 1 channel would go into " + m.dir +
                         "/FIELD.DAT, 99 channels would be cleared; nothing written\n");
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes());

  clitest::Result r = Run({"import", in, "FIELD", "--replace"});
  EXPECT_EQ(r.err,
            "zq5270-cli: " + m.dir + "/FIELD.DAT: 1 channel imported, 99 channels cleared\n");
  std::string changes = Changes();
  EXPECT_EQ(dry.out, changes);
  EXPECT_NE(changes.find("channel 3 (bank 1 channel 3): frequency 136.0000 -> --------, label "
                         "'SAY \"HI\"' -> '', L/O no -> yes\n"),
            std::string::npos)
      << changes;
  clitest::Result show = Run({"show", "FIELD"});
  EXPECT_NE(show.out.find("ONE"), std::string::npos);
  EXPECT_EQ(show.out.find("29.0"), std::string::npos) << show.out;

  // Without --replace only the row's channel is cleared.
  m.WriteFile("FIELD.DAT", test::FullMemoryBytes());
  r = Run({"import", in, "FIELD"});
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir + "/FIELD.DAT: 1 channel imported, 1 channel cleared\n");
}

TEST_F(ImportOverTest, RefusalsAndWarningsComeAsFileLineInLineOrder) {
  const std::string in = Csv(
      "Location,Name,Frequency\n1,A,146.5237\n2,Caf\xC3\xA9,146.52\n3,SEVENTEEN CHARS!!,146.52\n"
      "4,B,1700\n5,C,1700\n6,D,1700\n101,E,146.52\n");
  clitest::Result r = Run({"import", in, "FIELD", "--skip-bad"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.err,
      in + ":2: warning: '146.5237' MHz is off the band's 5 kHz step: taken as 146.5250\n" + in +
          ":3: the name 'Caf\xC3\xA9' holds a character the radio cannot hold (its "
          "labels are 7-bit text)\n" +
          in + ":4: warning: the name is cut to 16 characters: 'SEVENTEEN CHARS!'\n" + in +
          ":5: '1700' MHz is outside the radio's bands (the nearest is 806-956 MHz) (3 rows, "
          "to line 7)\n" +
          in + ":8: location '101' is no channel (1 to 100; --at N places rows in file order)\n" +
          "zq5270-cli: " + m.dir + "/FIELD.DAT: 2 channels imported\n");
}

TEST_F(ImportOverTest, AScreenfulOfMessagesThenHowManyMore) {
  std::string text = "Location,Frequency\n";
  for (int i = 1; i <= 100; ++i) text += "x" + std::to_string(i) + ",146.52\n";
  for (int i = 1; i <= 30; ++i) text += std::to_string(i) + ",146.5237\n";
  const std::string in = Csv(text);
  clitest::Result r = Run({"import", in, "FIELD"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 20 + 3) << r.err;
  EXPECT_NE(r.err.find(in + ":21: location 'x20' is no channel"), std::string::npos);
  EXPECT_NE(r.err.find("\n" + in + ": and 80 more refused rows\n" + in +
                       ": and 30 more warnings\nzq5270-cli: " + in +
                       ": 100 of 130 rows refused; nothing written"),
            std::string::npos)
      << r.err;
}

TEST_F(ImportOverTest, SkipBadWithEveryRowRefusedFails) {
  const std::string in = Csv("Location,Frequency\n1,1700\n2,x\n");
  clitest::Result r = Run({"import", in, "FIELD", "--skip-bad"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("zq5270-cli: " + in + ": all 2 rows refused; nothing written\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes());
}

TEST_F(ImportOverTest, ThePriorityChannelStaysUnlessAnotherRowTakesIt) {
  // The memory's priority channel is 57.
  clitest::Result r = Run({"import", Csv("Location,Frequency,Priority\n57,146.52,N\n"), "FIELD"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(":2: warning: channel 57 stays the priority channel: the radio always has "
                       "one (Priority Y on another row moves it)\n"),
            std::string::npos)
      << r.err;
  r = Run({"import", Csv("Location,Frequency,Priority\n57,146.52,N\n58,146.52,Y\n"), "FIELD"});
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_NE(Changes().find("priority: channel 57 (bank 6 channel 7) -> channel 58"),
            std::string::npos);
}

}  // namespace
