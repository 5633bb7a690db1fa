// set, clear, swap, copy, sort and bank: each change as the program's own commands make
// it, marked so that an update sends exactly it, with the old content kept; refusals
// that change nothing; and versions read by list, show and send.
#include <sys/stat.h>

#include <cstring>
#include <set>

#include "files/files_fixture.h"
#include "pc/dos_internal.h"
#include "shell_fixture.h"

namespace {

using shelltest::Shell;

// A memory image is 111 records of this size: channels 1-100 in records 0-99, banks 1-10 in
// records 100-109 and the header in record 110. Within a record these tests use the label at bytes
// 8-23 and the changed mark in byte 25.
constexpr size_t kRec = 26;

// Bank 1: channels 1-4 with ascending frequencies and labels out of order, channel 1 the
// priority; bank 2: channel 11. Banks 1 and 2 enabled, nothing marked.
std::string Base() {
  filestest::ImageBytes image;
  const char* labels[] = {"DELTA", "alpha", "CHARLIE", "BRAVO"};
  for (int r = 0; r < 4; ++r) {
    // Frequencies are stored in units of 100 Hz, so 1465200 is 146.5200 MHz and each following
    // channel lies 25 kHz higher, up to 146.5950 for channel 4.
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, labels[r]);
  }
  image.Flags(10, zq::FLAG_HAS_FREQ | zq::FLAG_SECURE);
  image.Freq(10, 4625625);
  image.Label(10, "UHF");
  std::string bytes = image.str();
  // Byte 24 of the header holds one enable bit per bank, bank 1 in the lowest; 0x03 sets the first
  // two.
  bytes[110 * kRec + 24] = 0x03;  // banks 1 and 2
  return bytes;
}

// Collects the records whose changed bit, 0x10 in byte 25, is set. The numbers count from zero, so
// channel 5 appears as 4, bank 10 as 109 and the header as 110.
std::set<int> Marked(const std::string& image) {
  std::set<int> marked;
  for (int r = 0; r < 111; ++r) {
    if (image[size_t(r) * kRec + 25] & 0x10) marked.insert(r);
  }
  return marked;
}

// Returns all sixteen label bytes, padding included, so expected values must be filled up with
// blanks.
std::string Label(const std::string& image, int record) {
  return image.substr(size_t(record) * kRec + 8, 16);
}

// Four things must agree for each case: the command's own report, the records marked, the version
// kept from before the edit, and what diff finds between that version and the file. A change
// reported but not marked would never reach the radio in an update.
TEST_F(Shell, EachEditChangesWhatTheProgramWouldAndMarksExactlyThat) {
  // The sort case shows the rules together. Ignoring case, the labels order as alpha, BRAVO,
  // CHARLIE, DELTA, so channel 3 keeps its content and stays unmarked, while the priority follows
  // DELTA from channel 1 to 4 and so marks the header. In the set cases, 146.5237 is moved to the
  // band's step at 146.5250, and giving channel 21 a frequency also enables its bank. Clearing
  // channel 1 leaves it the priority channel, so there the header is not marked.
  struct Case {
    std::vector<std::string> args;
    std::string out;  // what changed, as diff says it
    std::set<int> marked;
  } cases[] = {
      {{"set", "FIELD", "5", "--frequency", "146.5237"},
       "channel 5 (bank 1 channel 5): frequency -------- -> 146.5250, L/O yes -> no\n",
       {4}},
      {{"set", "FIELD", "21", "--frequency", "851.0125", "--label", "TRUNK"},
       "channel 21 (bank 3 channel 1): frequency -------- -> 851.0125, label '' -> 'TRUNK', L/O "
       "yes -> no\nbank 3: enabled no -> yes\n",
       {20, 110}},
      {{"set", "FIELD", "2-5", "--lockout", "yes", "--secure", "yes"},
       "channel 2 (bank 1 channel 2): L/O no -> yes, secure no -> yes\n"
       "channel 3 (bank 1 channel 3): L/O no -> yes, secure no -> yes\n"
       "channel 4 (bank 1 channel 4): L/O no -> yes, secure no -> yes\n",
       {1, 2, 3}},
      {{"set", "FIELD", "11", "--frequency", "136", "--priority"},
       "channel 11 (bank 2 channel 1): frequency 462.5625 -> 136.0000\n"
       "priority: channel 1 (bank 1 channel 1) -> channel 11 (bank 2 channel 1)\n",
       {10, 110}},
      {{"clear", "FIELD", "1,11"},
       "channel 1 (bank 1 channel 1): frequency 146.5200 -> --------, label 'DELTA' -> '', L/O "
       "no -> yes\n"
       "channel 11 (bank 2 channel 1): frequency 462.5625 -> --------, label 'UHF' -> '', L/O no "
       "-> yes, secure yes -> no\n",
       {0, 10}},
      {{"swap", "FIELD", "1", "31"},
       "channel 1 (bank 1 channel 1): frequency 146.5200 -> --------, label 'DELTA' -> '', L/O "
       "no -> yes\n"
       "channel 31 (bank 4 channel 1): frequency -------- -> 146.5200, label '' -> 'DELTA', L/O "
       "yes -> no\n"
       "bank 4: enabled no -> yes\n"
       "priority: channel 1 (bank 1 channel 1) -> channel 31 (bank 4 channel 1)\n",
       {0, 30, 110}},
      {{"sort", "FIELD", "--by", "label"},
       "channel 1 (bank 1 channel 1): frequency 146.5200 -> 146.5450, label 'DELTA' -> 'alpha'\n"
       "channel 2 (bank 1 channel 2): frequency 146.5450 -> 146.5950, label 'alpha' -> 'BRAVO'\n"
       "channel 4 (bank 1 channel 4): frequency 146.5950 -> 146.5200, label 'BRAVO' -> 'DELTA'\n"
       "priority: channel 1 (bank 1 channel 1) -> channel 4 (bank 1 channel 4)\n",
       {0, 1, 3, 110}},
      {{"bank", "FIELD", "10", "--label", "LAST", "--enable"},
       "bank 10: label '   BANK 0' -> 'LAST'\nbank 10: enabled no -> yes\n",
       {109, 110}},
      {{"bank", "FIELD", "2", "--disable"}, "bank 2: enabled yes -> no\n", {110}},
  };
  for (const Case& c : cases) {
    // Every case starts from the same content, so the expected text and marks don't depend on the
    // cases before it.
    m.WriteFile("FIELD.DAT", Base());
    EXPECT_EQ(Run(c.args), 0) << c.args[0] << ": " << err;
    EXPECT_EQ(out, c.out) << c.args[0];
    std::string file = m.ReadFile("FIELD.DAT");
    EXPECT_EQ(Marked(file), c.marked) << c.args[0];
    ASSERT_FALSE(m.Ids("FIELD").empty()) << c.args[0];
    // The newest version is last in Ids, and it must equal the content from before the edit byte
    // for byte.
    EXPECT_TRUE(m.Version("FIELD", m.Ids("FIELD").back()) == Base()) << c.args[0];
    // What show says of the file is what the command said it changed.
    EXPECT_EQ(Run({"diff", "FIELD@1", "FIELD"}), 1);
    // diff exits with 1 because the two sides differ, and its text must match the edit's report
    // exactly. FIELD@1 names the newest version.
    EXPECT_EQ(out, c.out) << c.args[0];
    // Version names carry the time to the second, so the clock moves one second on before the next
    // case.
    m.host.Advance(1'000'000);
  }
}

// However many memories the folder holds, an edit lists it once: the memory is found
// by its own name, and only the scratch name it is written under is looked for among
// other spellings.
TEST_F(Shell, AnEditListsTheDataFolderOnce) {
  for (int i = 0; i < 40; ++i) m.WriteFile("M" + std::to_string(i) + ".DAT", Base());
  m.WriteFile("FIELD.DAT", Base());
  for (std::vector<std::string> args :
       {std::vector<std::string>{"set", "FIELD", "1", "--label", "X"},
        {"clear", "FIELD", "2"},
        {"bank", "FIELD", "3", "--disable"}}) {
    SCOPED_TRACE(args[0]);
    uint64_t before = pc::FolderListings();
    EXPECT_EQ(Run(args), 0) << err;
    EXPECT_LE(pc::FolderListings() - before, 1u);
  }
}

TEST_F(Shell, AnUpdateAfterAnEditSendsTheEditedRecordsAndTheHeader) {
  // The radio starts with the same content as Base, and the receive brings it into the file, so
  // the later update has only the two label edits to send.
  std::memcpy(radio.image, Base().data(), virtualradio::kImageSize);
  EXPECT_EQ(Run({"receive", "FIELD"}), 0) << err;
  m.host.Advance(2'000'000);
  EXPECT_EQ(Run({"set", "FIELD", "2,3", "--label", "EDITED"}), 0) << err;
  // The receive and the update use the same radio, so only the difference from this count belongs
  // to the update.
  int writes = radio.writes;
  EXPECT_EQ(Run({"update", "FIELD"}), 0) << err;
  EXPECT_EQ(radio.writes - writes, 3) << "two channels and the header";
  EXPECT_EQ(Label(RadioImage(), 1), "EDITED          ");
  EXPECT_EQ(Label(RadioImage(), 2), "EDITED          ");
  // Once sent, the records lose their marks; otherwise the next update would send them again.
  EXPECT_TRUE(Marked(m.ReadFile("FIELD.DAT")).empty());
}

TEST_F(Shell, EmptyChannelsThatOnlyChangePlacesAreNotMarked) {
  // Bank 3: an empty channel that still carries a frequency, an empty one, a full one.
  filestest::ImageBytes image;
  // No FLAG_HAS_FREQ is set here, so channel 21 counts as empty although its frequency bytes are
  // filled.
  image.Freq(20, 4060000);
  image.Flags(22, zq::FLAG_HAS_FREQ);
  image.Freq(22, 4460000);
  m.WriteFile("FIELD.DAT", image.str());
  // The full channel moves from 23 to 21 and the two empty ones move behind it. Record 20 gains a
  // frequency and record 22 loses one, so both are marked. Record 21 was empty and stays empty, so
  // sending it would change nothing of use.
  EXPECT_EQ(Run({"sort", "FIELD", "--bank", "3"}), 0) << err;
  EXPECT_EQ(Marked(m.ReadFile("FIELD.DAT")), (std::set<int>{20, 22}))
      << "channel 22 only holds another empty channel";
}

TEST_F(Shell, AnEditThatChangesNothingWritesNothing) {
  m.WriteFile("FIELD.DAT", Base());
  // Each command asks for what is already so: the frequencies ascend, channel 1 is labelled DELTA,
  // channels 50-60 are empty and bank 1 is enabled. That counts as success, with the notice on the
  // error stream and standard output left empty.
  for (std::vector<std::string> args : {std::vector<std::string>{"sort", "FIELD"},
                                        {"set", "FIELD", "1", "--label", "DELTA"},
                                        {"clear", "FIELD", "50-60"},
                                        {"bank", "FIELD", "1", "--enable"}}) {
    EXPECT_EQ(Run(args), 0) << args[0] << ": " << err;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("FIELD.DAT: nothing to change; left as it was"), std::string::npos) << err;
  }
  // No version is kept either, since nothing was replaced.
  EXPECT_TRUE(m.Ids("FIELD").empty());

  // On the step already, or not: only a value that was moved is said to be.
  for (const char* freq : {"146.52", "146.5200000", "146.52000001"}) {
    // All three end up as 146.5200. The last is off by a hundredth of a hertz, far below the 100
    // Hz storage unit, so the notice depends on comparing the value as typed, before it is
    // rounded.
    EXPECT_EQ(Run({"set", "FIELD", "1", "--frequency", freq}), 0) << err;
    EXPECT_EQ(err.find("off the band's step") != std::string::npos,
              std::string(freq) == "146.52000001")
        << freq << ": " << err;
  }
}

TEST_F(Shell, RefusedEditsSayWhyAndLeaveTheMemoryAlone) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* why;
  } cases[] = {
      {{"set", "FIELD", "5", "--lockout", "yes"}, 1, "channel 5 holds no frequency"},
      {{"set", "FIELD", "1", "--frequency", "300"},
       2,
       "'300' MHz is outside the radio's bands (29-54, 118-174, 406-512, 806-956 MHz)"},
      {{"set", "FIELD", "1", "--frequency", "146,52"}, 2, "'146,52' is no frequency in MHz"},
      {{"set", "FIELD", "1", "--label", "Caf\u00e9"}, 2, "holds a character the radio cannot"},
      {{"set", "FIELD", "0", "--label", "X"}, 2, "'0' names no channels"},
      {{"set", "FIELD", "5-3", "--label", "X"}, 2, "'5-3' runs backwards"},
      {{"set", "FIELD", "1,2", "--priority"}, 2, "one channel the priority channel, not 2"},
      {{"set", "FIELD", "1"}, 2, "nothing to set"},
      {{"set", "FIELD", "1", "--secure", "maybe"}, 2, "--secure wants yes or no"},
      {{"bank", "ONE", "1", "--disable"}, 1, "bank 1 is the only enabled bank"},
      {{"bank", "NONE", "5", "--disable"}, 1, "no bank is enabled in this memory; the radio needs"},
      {{"bank", "FIELD", "11", "--label", "X"}, 2, "'11' is no bank (1 to 10"},
      {{"bank", "FIELD", "1", "--enable", "--disable"}, 2, "give one"},
      {{"sort", "FIELD", "--by", "colour"}, 2, "--by wants frequency or label"},
      {{"copy", "FIELD", "1-3", "FIELD", "--at", "99"}, 2, "3 channels do not fit"},
      {{"swap", "FIELD", "1"}, 2, "missing operand"},
      {{"set", "GONE", "1", "--label", "X"}, 1, "no such memory"},
      {{"set", "FIELD@1", "1", "--label", "X"}, 1, "a version is only read"},
      {{"receive", "FIELD@1"}, 1, "a version is only read"},
  };
  filestest::ImageBytes one;
  std::string oneBytes = one.str();
  oneBytes[110 * kRec + 24] = 0x01;
  m.WriteFile("ONE.DAT", oneBytes);
  std::string noneBytes = one.str();
  noneBytes[110 * kRec + 24] = 0x00;
  m.WriteFile("NONE.DAT", noneBytes);
  m.WriteFile("FIELD.DAT", Base());
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.why;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(out, "");
  }
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == Base());
  EXPECT_TRUE(m.ReadFile("ONE.DAT") == oneBytes);
  EXPECT_TRUE(m.Ids("FIELD").empty() && m.Ids("ONE").empty());
  EXPECT_FALSE(m.FileExists("GONE.DAT"));

  // A memory that cannot be saved: nothing is said to have changed.
  ::chmod((m.dir + "/FIELD.DAT").c_str(), 0444);
  EXPECT_EQ(Run({"set", "FIELD", "1", "--label", "X"}), 1);
  EXPECT_NE(err.find("FIELD.DAT: could not be written"), std::string::npos) << err;
  EXPECT_EQ(out, "");
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == Base());
}

// Only disabling a bank can leave the radio without one: on a memory that holds none
// enabled already, a bank's label and enabling one are still changes to make.
TEST_F(Shell, AMemoryWithNoBankEnabledStillTakesABankLabelOrAnEnable) {
  std::string none = Base();
  none[110 * kRec + 24] = 0x00;
  m.WriteFile("NONE.DAT", none);
  ASSERT_EQ(Run({"bank", "NONE", "5", "--label", "UHF"}), 0) << err;
  EXPECT_EQ(out, "bank 5: label '   BANK 5' -> 'UHF'\n");
  std::string file = m.ReadFile("NONE.DAT");
  EXPECT_EQ(Label(file, zq::BANK_RECORD + 4), std::string("UHF") + std::string(13, ' '));
  EXPECT_EQ(file[110 * kRec + 24], 0x00);  // still none enabled: nothing asked for one
  ASSERT_EQ(Run({"bank", "NONE", "2", "--enable"}), 0) << err;
  EXPECT_EQ(m.ReadFile("NONE.DAT")[110 * kRec + 24], 0x02);
}

TEST_F(Shell, CopyTakesChannelsFromAVersionOrAnotherMemory) {
  m.WriteFile("FIELD.DAT", Base());
  // The clear keeps the old content as a version, which is what FIELD@1 names in the copy below.
  EXPECT_EQ(Run({"clear", "FIELD", "1-4"}), 0) << err;
  m.host.Advance(1'000'000);
  // Without --at the channels go back to their own numbers.
  EXPECT_EQ(Run({"copy", "FIELD@1", "1-4", "FIELD"}), 0) << err;
  std::string file = m.ReadFile("FIELD.DAT");
  for (int r = 0; r < 4; ++r) {
    // Comparing 24 bytes covers the frequency and label but stops before byte 25, where the copy's
    // changed mark makes the records differ from Base.
    EXPECT_EQ(file.substr(size_t(r) * kRec, 24), Base().substr(size_t(r) * kRec, 24)) << r;
  }
  m.WriteFile("OTHER.DAT", Base());
  // The order typed is kept: channel 11 goes to 41 and channel 2 to 42, which are records 40 and
  // 41. Channel 41 is the first of bank 5, so that bank is enabled as well.
  EXPECT_EQ(Run({"copy", "OTHER", "11,2", "FIELD", "--at", "41"}), 0) << err;
  file = m.ReadFile("FIELD.DAT");
  EXPECT_EQ(Label(file, 40), "UHF             ");
  EXPECT_EQ(Label(file, 41), "alpha           ");
  EXPECT_NE(out.find("bank 5: enabled no -> yes\n"), std::string::npos) << out;
}

TEST_F(Shell, AVersionIsReadBySendListAndShowAndNeverWritten) {
  m.WriteFile("FIELD.DAT", Base());
  // This edit gives the version and the file different labels on channel 1, DELTA and NOW, so the
  // checks below can tell which one was read.
  EXPECT_EQ(Run({"set", "FIELD", "1", "--label", "NOW"}), 0) << err;
  std::string now = m.ReadFile("FIELD.DAT");

  EXPECT_EQ(Run({"show", "FIELD@1"}), 0) << err;
  EXPECT_NE(out.find("     1     1   146.5200  -    -       P         DELTA\n"), std::string::npos)
      << out;
  m.WriteFile("THEN.DAT", Base());
  // Printed text accumulates, so it is cleared before each listing to be compared.
  m.host.printed.clear();
  EXPECT_EQ(Run({"list", "FIELD@1"}), 0) << err;
  std::string versionListing = m.host.printed;
  m.host.printed.clear();
  EXPECT_EQ(Run({"list", "THEN"}), 0) << err;
  std::string listing = m.host.printed;
  // The two listings may differ only in the name in the heading. Both strings are 12 characters
  // long, so the columns stay in place, and the loop ends because the replaced text no longer
  // matches.
  for (size_t at; (at = listing.find("File:  THEN ")) != std::string::npos;) {
    listing.replace(at, 12, "File:  FIELD");
  }
  EXPECT_EQ(versionListing, listing);

  EXPECT_EQ(Run({"send", "FIELD@1"}), 0) << err;
  EXPECT_EQ(Label(RadioImage(), 0), "DELTA           ");
  EXPECT_TRUE(m.ReadFile("FIELD.DAT") == now);
  // Still the one version from the edit: sending a version neither changes the file nor keeps
  // another copy.
  EXPECT_EQ(m.Ids("FIELD").size(), 1u);
  EXPECT_NE(err.find("is a version, so no file was changed"), std::string::npos) << err;
  EXPECT_EQ(Run({"update", "FIELD@1"}), 2);
  EXPECT_NE(err.find("'send' sends a version whole"), std::string::npos) << err;
}

TEST_F(Shell, AFileWhoseNameHoldsAnAtIsThatFile) {
  m.WriteFile("FIELD.DAT", Base());
  // This path exists as it stands, so it is opened as a file and its @ is not taken to begin a
  // version.
  m.WriteFile("copy@1.dat", Base());
  EXPECT_EQ(Run({"show", m.dir + "/copy@1.dat"}), 0) << err;
  EXPECT_NE(out.find("DELTA"), std::string::npos);
  // Not there, so a version of COPY, a memory of the data folder, which has none.
  EXPECT_EQ(Run({"export", m.dir + "/copy@2.dat"}), 1);
  // The part after the @ is taken whole as the version's name, extension included.
  EXPECT_NE(err.find("no version '2.dat' is kept"), std::string::npos) << err;
}

}  // namespace
