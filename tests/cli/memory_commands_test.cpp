// show, diff, export and import on memory files of the data folder and elsewhere.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "cli_fixture.h"
#include "csv/channel_rows.h"
#include "support/file_access.h"
#include "support/full_memory.h"

namespace {

using clitest::CliTest;

// Runs show, diff, export and import on real files and checks the exit status, both outputs and
// the bytes left on disk. The full memory is the common starting point; Edited applies a function
// to a fresh copy of its records and returns the raw image, ready to be written as a second file
// for diff. Many tests also use diff to judge an import, so a fault in diff can show up in the
// import tests too.
std::string Edited(void (*edit)(zq::MemoryRecord*)) {
  zq::MemoryRecord image[zq::RECORD_COUNT];
  test::FillFullMemory(image);
  edit(image);
  return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

TEST_F(CliTest, ShowTabulatesChannelsWithAFrequencyAndEveryBank) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  clitest::Result r = Run({"show", "SAMPLE"});
  EXPECT_EQ(r.status, 0);
  // Finding the text at position 0 means that the output starts with it, so the column widths are
  // pinned as well.
  EXPECT_EQ(r.out.rfind("ID stamp: 05MAR24 14:07:09\nPriority: channel 57 (bank 6 channel 7)\n\n"
                        "Channel  Bank  Frequency  L/O  Secure  Priority  Label\n"
                        "      1     1    29.0000  L/O  -       -         SIXTEEN CHARS OK\n"
                        "      2     1   118.0000  -    SECURE  -         A, B\n",
                        0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\n     57     6   136.1350  -    -       P         SIXTEEN CHARS OK\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\nBank  Enabled  Label\n   1  yes      VHF, LOW\n   2  no       \"AIR\"\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\n   9  no       \n  10  yes      LAST BANK 10\n"), std::string::npos);
  // Three lines for the stamp, the priority and a blank, one channel header, 100 channels, a blank
  // with the bank header, and ten banks: 116 lines.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3 + 1 + 100 + 2 + 10);
}

TEST_F(CliTest, DiffSaysEachDifferenceInWordsAndExitsAsDiffDoes) {
  m.WriteFile("A.DAT", test::FullMemoryBytes());
  // Records count from 0 and the report from 1, so image[0] is channel 1 and BANK_RECORD + 2 is
  // bank 3. Labels are copied as exactly 16 bytes, padded with blanks and without a terminator.
  // The lambda captures nothing, as it must to convert to Edited's plain function pointer.
  m.WriteFile("B.DAT", Edited([](zq::MemoryRecord* image) {
                // Frequencies are held in units of 100 Hz: 1465200 is 146.5200 MHz.
                zq::SetFreq(image[0], 1465200);
                image[0].Flags &= uint8_t(~zq::FLAG_LOCKOUT);
                // Only the flags change, yet the report shows the frequency gone too; overwriting
                // the byte also drops the secure mark, which gives the third part of that line.
                image[41].Flags = zq::FLAG_LOCKOUT;  // cleared
                std::memcpy(image[zq::BANK_RECORD + 2].Label, "RENAMED         ", 16);
                zq::SetMarks(image[zq::HEADER_RECORD], 0x02B4);
                // The header's Flags byte holds the priority channel: 0x11 is reported as bank 1
                // channel 1.
                image[zq::HEADER_RECORD].Flags = 0x11;
                std::memset(image[zq::HEADER_RECORD].Label, 0, 16);
                // The report puts labels in single quotes, so the apostrophe and the backslash
                // come out escaped while the double quotes do not.
                std::memcpy(image[5].Label, "O'HARE \\ \"T\"    ", 16);
              }));
  // A name and a path to the same file count as equal memories. The status is 0 for no difference,
  // 1 for differences and 2 when a file cannot be read, so a script can tell the last two apart.
  clitest::Result same = Run({"diff", "A", m.dir + "/A.DAT"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  clitest::Result r = Run({"diff", "A", "B"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      "channel 1 (bank 1 channel 1): frequency 29.0000 -> 146.5200, L/O yes -> no\n"
      "channel 6 (bank 1 channel 6): label 'x;y|z\\'~`{}' -> 'O\\'HARE \\\\ \"T\"'\n"
      "channel 42 (bank 5 channel 2): frequency 894.0750 -> --------, L/O no -> yes, secure yes "
      "-> no\n"
      "bank 1: enabled yes -> no\n"
      "bank 3: label '   BANK 3' -> 'RENAMED'\n"
      "priority: channel 57 (bank 6 channel 7) -> channel 1 (bank 1 channel 1)\n"
      "stamp: '05MAR24 14:07:09' -> (none)\n");

  clitest::Result trouble = Run({"diff", "A", "GONE"});
  EXPECT_EQ(trouble.status, 2);
  EXPECT_EQ(trouble.err, "zq5270-cli: " + m.dir + "/GONE.DAT: file not found\n");
}

TEST_F(CliTest, ControlCodesInLabelsAreShownAsEscapesAndTheExportSaysWhichItCannotCarry) {
  // What a radio can give back: a control code and a byte above 127 in labels.
  m.WriteFile("A.DAT", test::FullMemoryBytes());
  m.WriteFile("B.DAT", Edited([](zq::MemoryRecord* image) {
                std::memcpy(image[2].Label, "A\x01Z            ", 16);
                std::memcpy(image[9].Label, "\xE9T\\             ", 16);
                image[zq::BANK_RECORD].Label[0] = '\x7F';
              }));
  clitest::Result show = Run({"show", "B"});
  EXPECT_NE(show.out.find("  A\\x01Z\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("  \\xE9T\\\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\n   1  yes      \\x7FHF, LOW\n"), std::string::npos) << show.out;

  clitest::Result diff = Run({"diff", "A", "B"});
  EXPECT_NE(diff.out.find("channel 3 (bank 1 channel 3): label 'SAY \"HI\"' -> 'A\\x01Z'\n"),
            std::string::npos)
      << diff.out;
  EXPECT_NE(diff.out.find("label 'A, B' -> '\\xE9T\\\\'\n"), std::string::npos) << diff.out;

  clitest::Result exported = Run({"export", "B"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.err,
            "zq5270-cli: warning: the labels of channels 3, 10 and bank 1 hold characters no CSV "
            "can carry (control codes, bytes above 127): written as '?' ('zq5270-cli show' shows "
            "them as \\xNN)\n");
  EXPECT_EQ(Run({"export", "A"}).err, "");

  // Its export back: the '?' of the CSV is the byte held, which stays.
  const std::string csvPath = m.tempDir + "/b.csv";
  std::ofstream(csvPath, std::ios::binary) << exported.out;
  clitest::Result back = Run({"import", csvPath, "B"});
  EXPECT_NE(back.err.find("nothing to change"), std::string::npos) << back.err;
}

TEST_F(CliTest, ShowBankGivesOneBanksPageWithItsEmptyChannels) {
  m.WriteFile("B.DAT", Edited([](zq::MemoryRecord* image) {
                image[21].Flags = zq::FLAG_LOCKOUT;  // channel 22 empty
              }));
  clitest::Result r = Run({"show", "B", "--bank", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n     21     3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n     22     3   --------  L/O"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n     31 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nBank  Enabled  Label\n   3  yes      "), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3 + 1 + 10 + 2 + 1);
  clitest::Result json = Run({"show", "B", "--bank", "10", "--json"});
  size_t numbers = 0;
  for (size_t at = 0; (at = json.out.find("\"number\"", at)) != std::string::npos; ++at) ++numbers;
  EXPECT_EQ(numbers, 10u + 1u) << json.out;
  EXPECT_EQ(Run({"show", "B", "--bank", "11"}).status, 2);
}

TEST_F(CliTest, ExportWritesTheCsvToStandardOutputOrAFile) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  zq::MemoryRecord image[zq::RECORD_COUNT];
  test::FillFullMemory(image);
  // The expected text comes straight from the CSV writer, so this test is about where the export
  // goes and not about its columns.
  const std::string csvText = csv::WriteChannels(image);

  clitest::Result r = Run({"export", "SAMPLE"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, csvText);
  r = Run({"export", "SAMPLE", "-o", m.tempDir + "/out.csv"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(m.tempDir + "/out.csv"), csvText);

  // An OUT that is a link is written through it; one without write permission is kept.
  const std::string target = m.tempDir + "/target.csv", link = m.tempDir + "/link.csv";
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0640);
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  r = Run({"export", "SAMPLE", "-o", link});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  // The link must still be a link and the target must keep its mode 0640: an export that put a new
  // file in place of either would fail here.
  EXPECT_TRUE(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
  EXPECT_EQ(Slurp(target), csvText);
  EXPECT_TRUE(::stat(target.c_str(), &st) == 0 && (st.st_mode & 0777) == 0640);
  ::chmod(target.c_str(), 0444);
  // The target is now read-only, and the refusal names the link as the user typed it.
  r = Run({"export", "SAMPLE", "-o", link});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zq5270-cli: " + link + ": Permission denied\n");
  EXPECT_EQ(Slurp(target), csvText);

  r = Run({"export", "SAMPLE", "--output=" + m.tempDir + "/no/such/dir.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zq5270-cli: " + m.tempDir + "/no/such/dir.csv: No such file or directory\n");

  // CSV over a memory file would lose the memory, in the data folder or anywhere.
  std::ofstream(m.tempDir + "/copy.dat", std::ios::binary) << test::FullMemoryBytes();
  // This name ends in .csv but leads to the memory file, so the name alone cannot decide whether
  // writing is allowed.
  ASSERT_EQ(::symlink((m.dir + "/SAMPLE.DAT").c_str(), (m.tempDir + "/to-memory.csv").c_str()), 0);
  for (const std::string& memory :
       {m.dir + "/SAMPLE.DAT", m.tempDir + "/copy.dat", m.tempDir + "/to-memory.csv"}) {
    r = Run({"export", "SAMPLE", "-o", memory});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zq5270-cli: " + memory +
                         ": a memory file; CSV is not written over it (choose another name)\n");
    // Reading through each path shows that the memory still has every byte, also behind the link.
    EXPECT_EQ(Slurp(memory), test::FullMemoryBytes());
  }
  // Nor beside one under its name in another case, which it would hide.
  std::string twin = m.tempDir + "/COPY.DAT";
  r = Run({"export", "SAMPLE", "-o", twin});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the memory file " + m.tempDir + "/copy.dat has this name"),
            std::string::npos)
      << r.err;
  // stat has to fail: the refused export may not leave even an empty COPY.DAT beside copy.dat.
  EXPECT_NE(::stat(twin.c_str(), &st), 0) << "nothing written";
}

// Starts each import test with a full FIELD.DAT and no configuration. In always writes the same
// in.csv, so only the text of the latest call is on disk.
class ImportTest : public CliTest {
 protected:
  void SetUp() override { m.WriteFile("FIELD.DAT", test::FullMemoryBytes()); }
  std::string In(const std::string& text) {
    std::string path = m.tempDir + "/in.csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(ImportTest, AFullExportImportedIntoANewMemoryGivesBackEveryChannel) {
  ASSERT_EQ(Run({"export", "FIELD", "-o", m.tempDir + "/all.csv"}).status, 0);
  // COPY does not exist yet, so the import makes it, and the message says so.
  clitest::Result r = Run({"import", m.tempDir + "/all.csv", "COPY"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir + "/COPY.DAT: 100 channels imported into a new memory\n");
  clitest::Result d = Run({"diff", "FIELD", "COPY"});
  EXPECT_EQ(d.out, "stamp: '05MAR24 14:07:09' -> (none)\n");  // the stamp is the radio's
  // Each imported channel goes to the radio at the next update.
  std::string copy = m.ReadFile("COPY.DAT");
  ASSERT_EQ(copy.size(), size_t(zq::IMAGE_SIZE));
  // A record has 26 bytes and its flags are the last: channel 1 has them at byte 25, channel 100
  // at 99 * 26 + 25 = 2599. Bit 0x10 must be set in all 100.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(uint8_t(copy[size_t(i) * 26 + 25]) & 0x10, 0x10) << i;
}

TEST_F(ImportTest, AnyRefusedRowWritesNothingUnlessSkipBad) {
  const std::string before = m.ReadFile("FIELD.DAT");
  const std::string in = In("Location,Name,Frequency\r\n1,GOOD,146.52\r\n2,BAD,1700\r\n");
  clitest::Result r = Run({"import", in, "FIELD"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, in +
                       ":3: '1700' MHz is outside the radio's bands (the nearest is 806-956 "
                       "MHz)\nzq5270-cli: " +
                       in +
                       ": 1 of 2 rows refused; nothing written (--skip-bad writes the good "
                       "rows)\n");
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), before);

  r = Run({"import", in, "FIELD", "--skip-bad", "--dry-run"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(": 1 channel would go into " + m.dir +
                       "/FIELD.DAT, 1 refused row skipped; nothing written\n"),
            std::string::npos);
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), before);

  r = Run({"import", "--skip-bad", in, "FIELD"});
  EXPECT_EQ(r.status, 0);
  m.WriteFile("BEFORE.DAT", before);
  clitest::Result d = Run({"diff", "BEFORE", "FIELD"});
  EXPECT_EQ(d.out,
            "channel 1 (bank 1 channel 1): frequency 29.0000 -> 146.5200, label 'SIXTEEN CHARS "
            "OK' -> 'GOOD', L/O yes -> no\n");
}

TEST_F(ImportTest, AtPlacesRowsFromAChannelAndKeepsTheRest) {
  const std::string in = In("Name,Frequency\nONE,146.52\nTWO,146.53\n");
  ASSERT_EQ(Run({"import", in, m.dir + "/FIELD.DAT", "--at", "99"}).status, 0);
  m.WriteFile("BEFORE.DAT", test::FullMemoryBytes());
  clitest::Result d = Run({"diff", "BEFORE", "FIELD"});
  EXPECT_EQ(d.out,
            "channel 99 (bank 10 channel 9): frequency 136.2400 -> 146.5200, label 'SAY \"HI\"' -> "
            "'ONE'\n"
            "channel 100 (bank 10 channel 10): frequency 406.2000 -> 146.5300, label '  LEAD' -> "
            "'TWO', L/O yes -> no\n");
}

TEST_F(ImportTest, BadInputAndUnwritableMemoriesChangeNothing) {
  m.WriteFile("WRONG.DAT", "not a memory");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // This CSV has no Frequency column. It is also used with WRONG, where the complaint is about the
  // memory: the memory file is checked before the CSV's header is reported.
  const std::string noHeader = In("Name,Location\r\nA,1\r\n");
  const Case cases[] = {
      {{"import", m.tempDir + "/missing.csv"},
       "zq5270-cli: " + m.tempDir + "/missing.csv: No such file or directory\n"},
      {{"import", noHeader, "FIELD"},
       "zq5270-cli: " + noHeader + ":1: no Frequency column in the header line\n"},
      {{"import", noHeader, "WRONG"},
       "zq5270-cli: " + m.dir +
           "/WRONG.DAT: not a memory file (12 bytes, where a memory file "
           "has 2886)\n"},
  };
  for (const Case& c : cases) {
    clitest::Result r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(m.ReadFile("WRONG.DAT"), "not a memory");
  // The first case names no memory, and its failure must not leave a new DEFAULT.DAT behind.
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));

  // A read-only memory file is left alone, as the program leaves it.
  const std::string before = m.ReadFile("FIELD.DAT");
  ::chmod((m.dir + "/FIELD.DAT").c_str(), 0444);
  clitest::Result r = Run({"import", In("Location,Frequency\n1,146.52\n"), "FIELD"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("zq5270-cli: " + m.dir + "/FIELD.DAT: could not be written", 0), 0u)
      << r.err;
  // The message alone would not prove it, so the bytes are compared with those from before the
  // attempt.
  EXPECT_EQ(m.ReadFile("FIELD.DAT"), before);

  // A new memory that cannot be made is not said to be as it was.
  ::chmod(m.dir.c_str(), 0555);
  {
    // Root may write in a folder of mode 0555, so the command runs under this override for the
    // length of the block. The folder's mode is restored before the checks, so a failing check
    // cannot leave it locked.
    test::NoFileOverride asUser;
    r = Run({"import", In("Location,Frequency\n1,146.52\n"), "NEW"});
  }
  ::chmod(m.dir.c_str(), 0755);
  EXPECT_EQ(r.status, 1);
  // This says made and not written, since there was no earlier memory that could have stayed as it
  // was.
  EXPECT_EQ(r.err, "zq5270-cli: " + m.dir +
                       "/NEW.DAT: could not be made (a read-only or missing folder, or a full "
                       "disk)\n");
  EXPECT_FALSE(m.FileExists("NEW.DAT"));
}

}  // namespace
