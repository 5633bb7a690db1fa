/*
 * Checks that a save either puts the whole image on disk or leaves the old file as it was, and
 * that a recovery copy finds a place of its own. An Image supplies one host directory as C: and
 * another as T:, default memory, and DEFAULT as the current name. The usual course is Edit, which
 * raises ImageChanged, then SaveImageIfChanged, then a look at the flag, the error tones and the
 * directory. The flag falls to 0 only when the save succeeds, and that is what lets a failed one
 * be tried again.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"
#include "pc/speaker.h"
#include "support/file_access.h"
#include "support/file_size_limit.h"
#include "support/machine.h"

namespace {

using test::FileSizeLimit;
using test::TestMachine;

std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string ImageAsString() {
  return std::string(reinterpret_cast<const char*>(zq::ImageBytes()), zq::IMAGE_SIZE);
}

struct Image : TestMachine {
  Image() {
    std::strcpy(zq::ProgramPath, "C:\\ZQ5270.EXE");
    std::memcpy(zq::Config.FileName, "DEFAULT\0", 8);
    zq::ResetImage();
  }
  // Makes a change as an edit would.
  void Edit() {
    // Fills a record and marks it changed, then raises the global flag, without which
    // SaveImageIfChanged would do nothing.
    zq::SetFreq(zq::MemoryImage[12], 1465200);
    zq::MemoryImage[12].Flags = zq::FLAG_HAS_FREQ;
    zq::SetChanged(zq::MemoryImage[12]);
    zq::ImageChanged = 1;
  }
  int errorTones() const {
    int n = 0;
    // Counts the times the speaker was switched on with divisor 11931, about 100 Hz from the PC's
    // timer clock. Entries that switch it off are not counted.
    for (const auto& e : pc::speaker().log()) n += e.on && e.divisor == 11931;
    return n;
  }
  // Names in the data directory, sorted.
  std::string Listing() const {
    std::string names;
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      v.push_back(e.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared as
    // one string.
    std::sort(v.begin(), v.end());
    for (const auto& n : v) names += n + " ";
    return names;
  }
};

// A directory nobody may create files in, root included.
const char* kUnwritableDir = "/sys";

TEST(SaveImage, NothingHappensWhenUnchanged) {
  Image m;
  zq::SaveImageIfChanged();
  EXPECT_FALSE(m.FileExists("DEFAULT.DAT"));
  EXPECT_EQ(m.errorTones(), 0);
}

TEST(SaveImage, MissingOrEmptyFileIsWrittenWhole) {
  for (bool empty : {false, true}) {
    Image m;
    // An empty file holds nothing to lose, so it is treated like a missing one and not refused for
    // its size.
    if (empty) m.WriteFile("DEFAULT.DAT", "");
    m.Edit();
    zq::SaveImageIfChanged();
    EXPECT_EQ(zq::ImageChanged, 0);
    EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), ImageAsString());
    EXPECT_EQ(m.errorTones(), 0);
    EXPECT_EQ(m.Listing(), "DEFAULT.DAT ");  // no temporary file left behind
  }
}

TEST(SaveImage, ReplacesAMemoryFileKeepingItsSpellingAndMode) {
  Image m;
  m.WriteFile("default.dat", std::string(2886, 'x'));
  ::chmod((m.dir + "/default.dat").c_str(), 0600);
  m.Edit();
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_EQ(m.ReadFile("default.dat"), ImageAsString());
  // A single name in the old lower-case spelling shows that no second, upper-case file was made
  // next to it.
  EXPECT_EQ(m.Listing(), "default.dat ");
  struct stat st;
  ASSERT_EQ(::stat((m.dir + "/default.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SaveImage, AMemoryFileThatIsALinkIsLoadedAndSavedThroughIt) {
  Image m;
  std::string target = m.tempDir + "/radio.dat";
  std::string old(2886, '\0');
  // Byte 8 of the file is the first label character of record 0, which makes it easy to see that
  // the load went through the link.
  old[8] = 'L';
  { std::ofstream(target, std::ios::binary) << old; }
  std::filesystem::create_symlink(target, m.dir + "/DEFAULT.DAT");
  zq::LoadImage();
  EXPECT_EQ(zq::MemoryImage[0].Label[0], 'L');
  m.Edit();
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 0);
  // Replacing the link itself would leave the real file with old content, so the link must survive
  // the save.
  EXPECT_TRUE(std::filesystem::is_symlink(m.dir + "/DEFAULT.DAT"));
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), ImageAsString());
}

TEST(SaveImage, AFileOfTheUsersNamedLikeTheScratchFileIsNeverTouched) {
  for (bool fails : {false, true}) {
    Image m;
    m.WriteFile("DEFAULT.$$$", "the user's");
    m.Edit();
    {
      // 1000 bytes is less than the 2886 needed, so the write fails part way. The block ends the
      // limit before the results are checked.
      FileSizeLimit limit(fails ? 1000 : RLIM_INFINITY);
      zq::SaveImageIfChanged();
    }
    EXPECT_EQ(zq::ImageChanged, fails ? 1 : 0) << fails;
    EXPECT_EQ(m.ReadFile("DEFAULT.$$$"), "the user's") << fails;
    // The dollar sign sorts before the letter D, which puts DEFAULT.$$$ first in the listing.
    EXPECT_EQ(m.Listing(), fails ? "DEFAULT.$$$ " : "DEFAULT.$$$ DEFAULT.DAT ") << fails;
  }
}

TEST(SaveImage, RefusedSavesLeaveTheFileAndTheFlag) {
  struct Case {
    const char* what;
    // Sizes that are neither 0 nor 2886. Such a file may hold something else, so a save must not
    // overwrite it.
    int size;
  } cases[] = {{"2885 bytes", 2885}, {"2887 bytes", 2887}, {"4000 bytes", 4000}};
  for (const Case& c : cases) {
    Image m;
    std::string old(size_t(c.size), 'q');
    m.WriteFile("DEFAULT.DAT", old);
    zq::LoadImage();  // the defaults, as the file is no memory file
    m.Edit();
    // Taken before the save, to show that a refusal leaves the edits in memory as well as the file
    // on disk.
    std::string image = ImageAsString();
    zq::SaveImageIfChanged();
    EXPECT_EQ(zq::ImageChanged, 1) << c.what;
    EXPECT_EQ(m.errorTones(), 1) << c.what;
    EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), old) << c.what;
    EXPECT_EQ(ImageAsString(), image);
    EXPECT_EQ(m.Listing(), "DEFAULT.DAT ") << c.what;
  }
}

TEST(SaveImage, AFileThatCannotBeWrittenIsLeftAlone) {
  Image m;
  // A directory under the memory file's name makes the save fail without any use of permissions.
  std::filesystem::create_directory(m.dir + "/DEFAULT.DAT");  // not a file at all
  m.Edit();
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 1);
  EXPECT_EQ(m.errorTones(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(m.dir + "/DEFAULT.DAT"));
}

TEST(SaveImage, ReadOnlyFileIsLeftAlone) {
  Image m;
  std::string old(2886, 'r');
  m.WriteFile("DEFAULT.DAT", old);
  ::chmod((m.dir + "/DEFAULT.DAT").c_str(), 0444);
  m.Edit();
  zq::SaveImageIfChanged();
  // The file has the right size and its folder is writable, so only its read-only mode can be the
  // reason for the refusal.
  EXPECT_EQ(zq::ImageChanged, 1);
  EXPECT_EQ(m.errorTones(), 1);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), old);
}

TEST(SaveImage, AWritableFileInAReadOnlyFolderIsWrittenInPlaceItsOldContentKeptFirst) {
  // With the file present it can be overwritten where it is. Without it a new directory entry
  // would be needed, which the folder's mode 0555 forbids.
  for (bool exists : {true, false}) {
    Image m;
    std::string old(2886, 'o');
    if (exists) m.WriteFile("DEFAULT.DAT", old);
    ::chmod(m.dir.c_str(), 0555);
    m.Edit();
    {
      // Root is not held back by permission bits, so the save runs within this guard's scope to
      // meet the folder's mode as an ordinary user would.
      test::NoFileOverride asUser;
      zq::SaveImageIfChanged();
    }
    ::chmod(m.dir.c_str(), 0755);
    // The scratch file cannot be made in this folder either, so the listing shows the memory file
    // or nothing.
    EXPECT_EQ(m.Listing(), exists ? "DEFAULT.DAT " : "") << exists;
    if (!exists) {
      EXPECT_EQ(zq::ImageChanged, 1);  // no file can be made there
      continue;
    }
    EXPECT_EQ(zq::ImageChanged, 0);
    EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), ImageAsString());
    // No history here: the old content is in a copy of its own on T:.
    std::ifstream copy(m.tempDir + "/DEFAULT.OLD", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), old);
  }
}

TEST(SaveImage, AWriteThatStopsPartWayLeavesNoShortFile) {
  for (bool existing : {true, false}) {
    Image m;
    std::string old(2886, 'x');
    if (existing) m.WriteFile("DEFAULT.DAT", old);
    m.Edit();
    {
      // The save gets room for 1000 of the 2886 bytes, as on a disk that fills up during the
      // write.
      FileSizeLimit limit(1000);
      zq::SaveImageIfChanged();
    }
    EXPECT_EQ(zq::ImageChanged, 1) << existing;
    EXPECT_EQ(m.errorTones(), 1) << existing;
    // The old memory file stays whole, or none is made; no temporary file is left.
    EXPECT_EQ(m.Listing(), existing ? "DEFAULT.DAT " : "") << existing;
    if (existing) {
      EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), old);
    }
    // No new edit is made here: the flag left at 1 by the failure is enough to start the second
    // save.
    zq::SaveImageIfChanged();  // with room again the save goes through
    EXPECT_EQ(zq::ImageChanged, 0) << existing;
    EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), ImageAsString()) << existing;
  }
}

TEST(SaveImage, FailedSaveCanBeRetried) {
  Image m;
  // Three bytes are neither an empty file nor a memory file, so the first save is refused. Once
  // the file is removed, the same call finds the name free and writes the image.
  m.WriteFile("DEFAULT.DAT", "bad");
  m.Edit();
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 1);
  std::filesystem::remove(m.dir + "/DEFAULT.DAT");
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 0);
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), ImageAsString());
}

TEST(RecoveryCopy, BesideTheMemoryFileElseOnTheTemporaryDrive) {
  Image m;
  m.WriteFile("DEFAULT.DAT", "not a memory file");
  m.Edit();
  zq::SaveImageIfChanged();
  char where[256];
  ASSERT_EQ(zq::KeepRecoveryCopy(where), 1);
  // The path handed back is the host's, not a DOS path, so it can be opened directly.
  EXPECT_EQ(std::string(where), m.dir + "/DEFAULT.SAV");
  EXPECT_EQ(m.ReadFile("DEFAULT.SAV"), ImageAsString());
  EXPECT_EQ(m.ReadFile("DEFAULT.DAT"), "not a memory file");

  // C: now points where nothing can be created while T: still works, so both the save and the
  // first choice for the copy fail.
  pc::DosSetDrives(kUnwritableDir, m.tempDir);
  zq::SaveImageIfChanged();
  EXPECT_EQ(zq::ImageChanged, 1);
  ASSERT_EQ(zq::KeepRecoveryCopy(where), 1);
  EXPECT_EQ(std::string(where), m.tempDir + "/DEFAULT.SAV");
  // The drives are global state, so they are pointed back at the machine's own directories.
  pc::DosSetDrives(m.dir, m.tempDir);
  EXPECT_EQ(std::filesystem::file_size(m.tempDir + "/DEFAULT.SAV"), 2886u);
}

TEST(RecoveryCopy, EachCopyIsAFileOfItsOwn) {
  Image m;
  m.WriteFile("DEFAULT.DAT", "not a memory file");
  // A link someone placed where the copy would go is neither followed nor replaced.
  std::filesystem::create_symlink(m.tempDir + "/victim", m.dir + "/DEFAULT.SAV");
  std::vector<std::string> copies;
  for (char edit : {'1', '2', '3'}) {
    m.Edit();
    // Gives each copy a different byte 8, so the copies can be told apart and an overwritten one
    // would be noticed.
    zq::MemoryImage[0].Label[0] = edit;
    char where[256];
    ASSERT_EQ(zq::KeepRecoveryCopy(where), 1);
    copies.push_back(where);
    EXPECT_EQ(ReadHostFile(where)[8], edit);
  }
  // The link occupies DEFAULT.SAV, so the first copy moves on to S01. Each later call finds the
  // earlier names taken and uses the next number.
  EXPECT_EQ(copies, (std::vector<std::string>{m.dir + "/DEFAULT.S01", m.dir + "/DEFAULT.S02",
                                              m.dir + "/DEFAULT.S03"}));
  // The link points at a file that does not exist, and writing through it would have created that
  // file.
  EXPECT_FALSE(std::filesystem::exists(m.tempDir + "/victim"));
  EXPECT_EQ(ReadHostFile(copies[0])[8], '1');
}

TEST(RecoveryCopy, ANameNoFileCanHaveIsKeptUnderTheProgramsName) {
  // No such name becomes current; if one ever did, its memory is still kept.
  for (const char* name : {" AB XY\0\0", "\0\0\0\0\0\0\0\0"}) {
    Image m;
    std::memcpy(zq::Config.FileName, name, 8);
    m.Edit();
    zq::SaveImageIfChanged();
    EXPECT_EQ(zq::ImageChanged, 1);
    char where[256];
    ASSERT_EQ(zq::KeepRecoveryCopy(where), 1);
    // The current name cannot form a file name, so the copy goes to T: under ZQ5270 instead.
    EXPECT_EQ(std::string(where), m.tempDir + "/ZQ5270.SAV");
    EXPECT_EQ(std::filesystem::file_size(m.tempDir + "/ZQ5270.SAV"), 2886u);
  }
}

TEST(RecoveryCopy, NoPlaceLeftReportsFailure) {
  Image m;
  m.Edit();
  pc::DosSetDrives(kUnwritableDir, kUnwritableDir);
  // Starts as "x" so that the empty string checked below can only come from the call clearing it.
  char where[256] = "x";
  EXPECT_EQ(zq::KeepRecoveryCopy(where), 0);
  EXPECT_STREQ(where, "");
  pc::DosSetDrives(m.dir, m.tempDir);
}

}  // namespace
