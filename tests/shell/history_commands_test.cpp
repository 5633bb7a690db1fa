// history and restore: a receive that replaced an edited memory undone, a deleted memory
// brought back, and the versions listed with what they hold.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "files/files_fixture.h"
#include "pc/dos.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

// n channels holding a frequency, labelled.
std::string Memory(const std::string& label, int n) {
  filestest::ImageBytes image;
  for (int r = 0; r < n; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    // All channels carry the same label, so it tells one generated memory from another when
    // versions are compared.
    image.Label(r, label);
  }
  return image.str();
}

TEST_F(Shell, AReceiveThatReplacedAnEditedMemoryIsUndoneByRestore) {
  m.WriteFile("FIELD.DAT", Memory("EDITED", 12));
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  std::string received = m.ReadFile("FIELD.DAT");
  m.host.Advance(60'000'000);

  EXPECT_EQ(Run({"history", "FIELD"}), 0) << err;
  EXPECT_EQ(out,
            "  #  VERSION                 KEPT                 CHANNELS  DIFFERENT  REPLACED BY\n"
            "  1  1-20240305-140709       2024-03-05 14:07:09        12         13  receive\n");

  EXPECT_EQ(Run({"restore", "FIELD", "1"}), 0) << err;
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == Memory("EDITED", 12));
  EXPECT_NE(out.find("restored"), std::string::npos) << out;
  // The received content it replaced is a version now, the newest.
  ASSERT_EQ(m.Ids("FIELD").size(), 2u);
  EXPECT_TRUE(m.Version("FIELD", m.Ids("FIELD").back()) == received);
  EXPECT_EQ(Run({"restore", "FIELD", m.Ids("FIELD").back()}), 0) << err;
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == received);
}

// A memory that holds what is received already is left as it is, file and history: only
// a change makes a save and a version.
TEST_F(Shell, AReceiveOfWhatTheMemoryHoldsAlreadyWritesNothing) {
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  struct stat before, after;
  ASSERT_EQ(::stat((m.dir + "/FIELD.DAT").c_str(), &before), 0);
  m.host.Advance(60'000'000);
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  EXPECT_NE(out.find("received 111 records"), std::string::npos) << out;
  ASSERT_EQ(::stat((m.dir + "/FIELD.DAT").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "saved again";
  EXPECT_TRUE(m.Ids("FIELD").empty());

  std::memcpy(radio.image + 8, "CHANGED ON RADIO", 16);  // channel 1's label
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  ASSERT_EQ(::stat((m.dir + "/FIELD.DAT").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(m.Ids("FIELD").size(), 1u) << "what it held is kept";
}

TEST_F(Shell, ADeletedMemoryIsListedAndBroughtBack) {
  m.WriteFile("AIR.DAT", Memory("AIR", 3));
  EXPECT_EQ(Run({"history", "AIR"}), 0) << err;
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("no versions of AIR are kept"), std::string::npos) << err;
  // The delete goes through the DOS call, and that is what keeps the version; before it, history
  // had nothing to list.
  ASSERT_EQ(pc::DosDelete("C:\\AIR.DAT"), 0);  // as F6 deletes it
  EXPECT_EQ(Run({"history", "air"}), 0) << err;
  // The last column is a dash because there is no current file to compare the three channels with.
  EXPECT_NE(out.find("         3          -\n"), std::string::npos) << out;
  EXPECT_NE(err.find("is not there now; 'zq5270-cli restore AIR 1'"), std::string::npos) << err;
  EXPECT_EQ(Run({"restore", "AIR", "1-20240305-140709"}), 0) << err;
  EXPECT_TRUE(m.ReadFile("AIR.DAT") == Memory("AIR", 3));
  EXPECT_EQ(m.Ids("AIR").size(), 1u) << "nothing was there to keep";
}

TEST_F(Shell, AMemoryOfTheDataFolderGivenByItsPathHasItsHistoryHoweverTheFolderIsSpelt) {
  std::string link = m.tempDir + "/data";
  std::filesystem::create_symlink(m.dir, link);
  m.WriteFile("in.csv", "Location,Frequency,Name\n3,146.5200,\n");
  // The same folder in three forms: with a trailing slash, through a symbolic link and relative to
  // the working directory.
  std::string spellings[] = {m.dir + "/", link, std::filesystem::relative(m.dir).string()};
  int kept = 0;
  for (const std::string& spelling : spellings) {
    dataDir = spelling;
    // The label changes with each pass (OLD0, OLD1, OLD2), so the newest version can be matched to
    // the import that replaced it.
    m.WriteFile("FIELD.DAT", Memory("OLD" + std::to_string(kept), 2));
    EXPECT_EQ(Run({"import", m.dir + "/in.csv", m.dir + "/FIELD.DAT"}), 0) << err;
    // kept is raised here, so the check below uses kept - 1 to get back the label written in this
    // pass.
    ASSERT_EQ(m.Ids("FIELD").size(), size_t(++kept)) << spelling;
    EXPECT_TRUE(m.Version("FIELD", m.Ids("FIELD").back()) ==
                Memory("OLD" + std::to_string(kept - 1), 2));
    // The path differs from the one imported to in both folder spelling and letter case, yet must
    // lead to the same history.
    EXPECT_EQ(Run({"history", link + "/field.dat"}), 0) << err;
    EXPECT_NE(out.find("  1  " + m.Ids("FIELD").back()), std::string::npos) << out;
  }
}

// The lock lives in the data folder: a data folder not made yet is made, as the
// program makes it, before the memory is held.
TEST_F(Shell, AnImportIntoADataFolderNotMadeYetMakesItAndHoldsTheMemoryThere) {
  m.WriteFile("in.csv", "Location,Frequency,Name\n3,146.5200,\n");
  dataDir = m.tempDir + "/not/yet";
  EXPECT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 0) << err;
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/FIELD.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/.history/FIELD/.lock")) << "given back";
}

TEST_F(Shell, AMemoryNamedBeyondAsciiIsFoundByItsNameAsTyped) {
  // Eight characters, nine bytes in UTF-8; the program names it in its code page.
  m.WriteFile("M\u00dcNCHEN1.DAT", Memory("MUNICH", 3));
  // Byte 0x9A is Ü in DOS code page 437, one byte where UTF-8 needs two, so the name fits the
  // eight characters DOS allows.
  ASSERT_EQ(pc::DosDelete("C:\\M\x9aNCHEN1.DAT"), 0);  // as F6 deletes it
  EXPECT_EQ(Run({"history", "M\u00dcNCHEN1"}), 0) << err;
  EXPECT_NE(out.find("         3          -\n"), std::string::npos) << out;
  EXPECT_NE(err.find("M\u00dcNCHEN1.DAT is not there now; 'zq5270-cli restore M\u00dcNCHEN1 1'"),
            std::string::npos)
      << err;
  EXPECT_EQ(Run({"restore", "M\u00dcNCHEN1", "1"}), 0) << err;
  EXPECT_TRUE(m.FileExists("M\u00dcNCHEN1.DAT") &&
              m.ReadFile("M\u00dcNCHEN1.DAT") == Memory("MUNICH", 3));
}

TEST_F(Shell, AVersionThatIsNotKeptOrAFileWithoutHistoryFails) {
  m.WriteFile("AIR.DAT", Memory("AIR", 3));
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {{"restore", "AIR", "2"}, "no version '2' is kept (0 are"},
      {{"restore", "AIR", "20991231-235959"}, "no version '20991231-235959'"},
      {{"history", m.tempDir + "/AIR.DAT"}, "a file outside the data folder has no history"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[1];
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
  }
  EXPECT_TRUE(m.ReadFile("AIR.DAT") == Memory("AIR", 3));
  ASSERT_TRUE(m.history.Keep("AIR", Memory("KEPT", 3)));
  EXPECT_EQ(Run({"restore", "AIR", "2"}), 1);
  EXPECT_NE(err.find("no version '2' is kept (1 is: 'zq5270-cli history AIR' lists them)"),
            std::string::npos)
      << err;

  // A file's name reaches the terminal without its control characters.
  m.WriteFile("\x1b[31mX.dat", Memory("ESC", 3));
  std::string escaped = m.dir + "/\x1b[31mX.dat";
  EXPECT_EQ(Run({"history", escaped}), 0);
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  EXPECT_EQ(Run({"show", escaped + "@1"}), 1);
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
}

}  // namespace

namespace {

TEST_F(Shell, AnImportKeepsWhatTheMemoryHeldAndDiffReadsTheVersion) {
  m.WriteFile("FIELD.DAT", Memory("OLD", 2));
  m.WriteFile("in.csv", "Location,Frequency,Name\n3,146.5200,\n");
  EXPECT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 0) << err;
  ASSERT_EQ(m.Ids("FIELD").size(), 1u);
  // The kept version is the whole file from before the import, not just the channels the CSV
  // names.
  EXPECT_TRUE(m.Version("FIELD", m.Ids("FIELD")[0]) == Memory("OLD", 2));
  EXPECT_EQ(Run({"diff", "FIELD@1", "FIELD"}), 1) << err;
  EXPECT_NE(out.find("channel 3 (bank 1 channel 3): frequency -------- -> 146.5200"),
            std::string::npos)
      << out;
  // The CSV names only channel 3, so channel 1 must stay as it was and be missing from the
  // differences.
  EXPECT_EQ(out.find("channel 1 "), std::string::npos) << out;
  // The full name and the number 1 lead to the same version, so diff finds nothing and exits with
  // 0. It exits with 1 for differences and 2 when a side cannot be read, as the next command
  // shows.
  EXPECT_EQ(Run({"diff", "FIELD@" + m.Ids("FIELD")[0], "FIELD@1"}), 0) << out;
  EXPECT_EQ(Run({"diff", "FIELD@7", "FIELD"}), 2);
  EXPECT_NE(err.find("no version '7'"), std::string::npos) << err;
}

TEST_F(Shell, AnImportThatChangesNothingKeepsNoVersion) {
  m.WriteFile("FIELD.DAT", Memory("OLD", 2));
  m.WriteFile("in.csv", "Location,Frequency,Name\n3,146.5200,\n");
  ASSERT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 0) << err;
  std::string imported = m.ReadFile("FIELD.DAT");
  EXPECT_EQ(Run({"import", m.dir + "/in.csv", "FIELD"}), 0) << err;
  EXPECT_NE(err.find("nothing to change; left as it was"), std::string::npos) << err;
  EXPECT_EQ(m.Ids("FIELD").size(), 1u);
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == imported);
}

}  // namespace
