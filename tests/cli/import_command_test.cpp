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

// Imports small CSV texts over a memory that is already full and checks what changed and what was
// said. SetUp writes the same bytes to FIELD and BEFORE; the tests import into FIELD alone, so
// Changes, a diff of the two, shows the import's whole effect. A test that imports more than once
// must write FIELD afresh if its next check counts from the full memory.
class ImportOverTest : public clitest::CliTest {
 protected:
  void SetUp() override {
    m.WriteFile("FIELD.DAT", test::FullMemoryBytes());
    m.WriteFile("BEFORE.DAT", test::FullMemoryBytes());
  }
  // Every call writes the same list.csv, so a path from an earlier call then leads to the newer
  // text.
  std::string Csv(const std::string& text) {
    std::string path = m.tempDir + "/list.csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Changes() { return Run({"diff", "BEFORE", "FIELD"}).out; }
};

TEST_F(ImportOverTest, AChannelsOwnFrequencyKeepsWhatTheFileLacksANewOneStartsAfresh) {
  // Channel 2 holds 118.0000 'A, B', secure; channel 4 406.0000 '  LEAD', locked out.
  struct Case {
    const char* text;
    std::string changes;
  } cases[] = {
      {"Location,Frequency,Name\n2,118.0000,RENAMED\n4,406.0,\n",
       "channel 2 (bank 1 channel 2): label 'A, B' -> 'RENAMED'\n"
       "channel 4 (bank 1 channel 4): label '  LEAD' -> ''\n"},
      // A new memory over a channel takes none of the old one's marks, as a typed one.
      {"Location,Name,Frequency\n2,NEW,146.52\n4,,146.53\n",
       "channel 2 (bank 1 channel 2): frequency 118.0000 -> 146.5200, label 'A, B' -> 'NEW', "
       "secure yes -> no\n"
       "channel 4 (bank 1 channel 4): frequency 406.0000 -> 146.5300, label '  LEAD' -> '', L/O "
       "yes -> no\n"},
      {"Location,Frequency\n2,146.52\n",
       "channel 2 (bank 1 channel 2): frequency 118.0000 -> 146.5200, label 'A, B' -> '', secure "
       "yes -> no\n"},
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
  // Nothing changes, so nothing is written: no version kept, no record marked for the radio.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir +
                       "/FIELD.DAT: 100 channels read: nothing to change; left as it "
                       "was\n");
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes());
  clitest::Result dry = Run({"import", Csv(generic), "FIELD", "--dry-run"});
  EXPECT_EQ(dry.out, "");
  EXPECT_NE(dry.err.find(": 100 channels read: nothing would change in " + m.dir + "/FIELD.DAT\n"),
            std::string::npos)
      << dry.err;
}

TEST_F(ImportOverTest, EmptyFrequenciesAndReplaceClearAndTheDryRunShowsItAsDiffWould) {
  const std::string in = Csv("Location,Name,Frequency\n1,ONE,146.52\n3,,\n");
  clitest::Result dry = Run({"import", in, "FIELD", "--replace", "--dry-run"});
  EXPECT_EQ(dry.status, 0);
  const std::string priority = "zq5270-cli: the priority channel, channel 57 (bank 6 channel 7), ";
  const std::string names = " ('zq5270-cli set FILE N --priority' names another)\n";
  EXPECT_EQ(dry.err, priority + "would be empty" + names + "zq5270-cli: " + in +
                         ": 1 channel would go into " + m.dir +
                         "/FIELD.DAT, 99 channels would be cleared; nothing written\n");
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes());

  clitest::Result r = Run({"import", in, "FIELD", "--replace"});
  EXPECT_EQ(r.err, priority + "is empty now" + names + "zq5270-cli: " + m.dir +
                       "/FIELD.DAT: 1 channel imported, 99 channels cleared\n");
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
          "zq5270-cli: " + m.dir + "/FIELD.DAT: 2 channels imported, 5 refused rows skipped\n");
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
  // --list-all: every refused row, and the run of one warning once with its count.
  r = Run({"import", in, "FIELD", "--list-all"});
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 100 + 1 + 1) << r.err;
  EXPECT_NE(r.err.find(in + ":101: location 'x100' is no channel"), std::string::npos);
  EXPECT_NE(r.err.find(":102: warning: '146.5237' MHz is off the band's 5 kHz step: taken as "
                       "146.5250 (30 rows, to line 131)\n"),
            std::string::npos)
      << r.err;
}

TEST_F(ImportOverTest, SkipBadWithEveryRowRefusedFails) {
  const std::string in = Csv("Location,Frequency\n1,1700\n2,x\n");
  clitest::Result r = Run({"import", in, "FIELD", "--skip-bad"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("zq5270-cli: " + in + ": both rows refused; nothing written\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes());
}

TEST_F(ImportOverTest, ThePriorityChannelStaysUnlessAnotherRowTakesIt) {
  // The memory's priority channel is 57.
  clitest::Result r = Run({"import", Csv("Location,Frequency,Priority\n57,146.52,N\n"), "FIELD"});
  // The N is overruled with a warning, not refused, so the row's frequency still goes in and the
  // exit status is 0.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(":2: warning: channel 57 stays the priority channel: the radio always has "
                       "one (Priority Y on another row moves it)\n"),
            std::string::npos)
      << r.err;
  // Here row 58 takes the priority over, so the N on 57 agrees with the outcome and draws no
  // warning.
  r = Run({"import", Csv("Location,Frequency,Priority\n57,146.52,N\n58,146.52,Y\n"), "FIELD"});
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_NE(Changes().find("priority: channel 57 (bank 6 channel 7) -> channel 58"),
            std::string::npos);
}

}  // namespace

namespace {

// What CHIRP's re-save gives back of our export (its 18 columns), with some rows'
// contents swapped between their Locations, as moving rows in CHIRP does.
std::string ChirpResave(const std::string& exported, std::vector<std::pair<int, int>> swaps) {
  std::vector<csv::Record> records;
  csv::RecordReader reader(exported);
  for (csv::Record record; reader.Next(record);) {
    record.fields.resize(size_t(csv::kColumnCount - 5));
    records.push_back(record);
  }
  for (auto [a, b] : swaps) {  // records[N] is channel N: the header is records[0]
    for (size_t k = 1; k < records[size_t(a)].fields.size(); ++k) {
      std::swap(records[size_t(a)].fields[k], records[size_t(b)].fields[k]);
    }
  }
  std::string text;
  for (const csv::Record& r : records) text += csv::RecordLine(r.fields);
  return text;
}

TEST_F(ImportOverTest, RowsMovedInChirpTakeTheirMemorysMarksAndSaySo) {
  // Channel 2 is secure, 57 the priority channel, 58 secure and locked out.
  std::string text = ChirpResave(Run({"export", "FIELD"}).out, {{1, 2}, {57, 58}});
  const std::string in = Csv(text);
  clitest::Result r = Run({"import", in, "FIELD"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, in + ":2: warning: channel 2 moved to 1: its secure mark follows\n" + in +
                       ":58: warning: channel 58 moved to 57: its secure mark follows\n" + in +
                       ":59: warning: channel 57 moved to 58: its priority follows\n" +
                       "zq5270-cli: " + m.dir + "/FIELD.DAT: 100 channels imported (4 changed)\n");
  std::string changes = Changes();
  EXPECT_NE(changes.find("channel 1 (bank 1 channel 1): frequency 29.0000 -> 118.0000, label "
                         "'SIXTEEN CHARS OK' -> 'A, B', L/O yes -> no, secure no -> yes\n"),
            std::string::npos)
      << changes;
  EXPECT_NE(changes.find("priority: channel 57 (bank 6 channel 7) -> channel 58 (bank 6 channel "
                         "8)\n"),
            std::string::npos)
      << changes;
  // Each memory where it is now, with its own marks: the same as the swap in the memory.
  m.WriteFile("SWAPPED.DAT", test::FullMemoryBytes());
  ASSERT_EQ(Run({"swap", "SWAPPED", "1", "2"}).status, 0);
  ASSERT_EQ(Run({"swap", "SWAPPED", "57", "58"}).status, 0);
  EXPECT_EQ(Run({"diff", "SWAPPED", "FIELD"}).out, "");
}

TEST_F(ImportOverTest, ANewMemoryOverALockedOutSecureChannelIsUnlockedAndNotSecure) {
  // Channel 58 is locked out and secure; a repeater placed over it is neither.
  clitest::Result r =
      Run({"import", Csv("Location,Name,Frequency\n1,W1XX,146.61\n"), "FIELD", "--at", "58"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Changes(),
            "channel 58 (bank 6 channel 8): frequency 406.1125 -> 146.6100, label 'A, B' -> "
            "'W1XX', L/O yes -> no, secure yes -> no\n");
}

TEST_F(ImportOverTest, WhatCannotBeWrittenIsRefusedWithItsReasonAndWritesNothing) {
  struct Case {
    const char* text;
    std::string err;
  } cases[] = {
      {"Location,Frequency\n", "no channels; nothing written"},
      {"Location,Frequency\n0,146.010000\n", "no channels; nothing written"},
      {"Location,Frequency,BankEnabled\n1,146.52,N\n11,146.52,N\n21,146.52,N\n31,146.52,N\n"
       "41,146.52,N\n51,146.52,N\n61,146.52,N\n71,146.52,N\n81,146.52,N\n91,146.52,N\n",
       "BankEnabled N would leave no bank enabled, and the radio needs one (enable another, as "
       "Alt-A and 'bank' keep one); nothing written"},
  };
  for (const Case& c : cases) {
    const std::string in = Csv(c.text);
    clitest::Result r = Run({"import", in, "FIELD"});
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_NE(r.err.find("zq5270-cli: " + in + ": " + c.err + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(m.ReadFile("FIELD.DAT"), test::FullMemoryBytes()) << c.text;
  }
}

TEST_F(ImportOverTest, TheDryRunsJsonComesAlsoWhenRowsAreRefused) {
  clitest::Result r = Run(
      {"import", Csv("Location,Frequency\n1,146.52\n2,1700\n"), "FIELD", "--dry-run", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"refused\": 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"written\": false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"severity\": \"refused\""), std::string::npos) << r.out;
}

TEST_F(ImportOverTest, ReimportingTheExportMarksNothingForTheRadio) {
  // Received: nothing marked changed. Its own export goes back without marking a record.
  std::string received = test::FullMemoryBytes();
  m.WriteFile("FIELD.DAT", received);
  const std::string in = Csv(Run({"export", "FIELD"}).out);
  clitest::Result r = Run({"import", in, "FIELD"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("nothing to change; left as it was"), std::string::npos) << r.err;
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), received);
  // One changed row marks one record.
  r = Run({"import", Csv("Location,Frequency\n5,146.52\n"), "FIELD"});
  std::string now = m.ReadFile("FIELD.DAT");
  int marked = 0;
  for (int i = 0; i < zq::RECORD_COUNT; ++i)
    marked += (uint8_t(now[size_t(i) * 26 + 25]) & 0x10) != 0;
  EXPECT_EQ(marked, 1);
}

}  // namespace
