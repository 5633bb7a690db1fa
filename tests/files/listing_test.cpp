// The printed listing, captured from the printer byte for byte.
#include "files/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "files_fixture.h"
#include "pc/keyboard.h"

namespace {

using filestest::ImageBytes;

std::string Spaces(size_t n) { return std::string(n, ' '); }
// Blanks the 23 columns that "Printer not responding!" fills, so a later pass of a loop can't be
// satisfied by the message of the pass before.
void ClearMessage() {
  zq::MoveCursor(23, 12);
  zq::ScreenPrintf("%23s", "");
}
// Text of the full width or longer comes back uncut. The size test also keeps the unsigned
// subtraction from wrapping around.
std::string RightIn(const std::string& s, size_t width) {
  return s.size() >= width ? s : Spaces(width - s.size()) + s;
}
std::string LeftIn(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + Spaces(width - s.size());
}

// The defaults match a fresh record of ImageBytes: locked out, no frequency and a blank label. A
// test therefore describes just the channels it changes.
struct Channel {
  bool hasFreq = false;
  int32_t freq = 0;
  std::string label = Spaces(16);
  bool lockout = true, secure = false;
};

// The listing as the layout describes it, column by column.
class ExpectedListing {
 public:
  // Indexed as bank * 10 + channel, both from zero, like the first hundred records of the image.
  Channel channels[100];
  std::string bankLabels[10];
  std::string stamp;  // as printed (blank when none)
  // Compared with the channel index, so a negative value puts the P on no line.
  int priorityIndex = 0;

  ExpectedListing() {
    for (int b = 0; b < 10; ++b)
      bankLabels[b] = LeftIn("   BANK " + std::to_string((b + 1) % 10), 16);
  }

  // Builds the whole print stream, so one comparison covers text, line ends and form feeds. The
  // form feed goes before page 2 and after the last line, with no line end of its own.
  std::string Text(const std::string& name, const std::string& date, bool lf) const {
    const std::string end = lf ? "\r\n" : "\r";
    std::string out;
    for (int page = 1; page <= 2; ++page) {
      if (page == 2) out += "\f";
      // Both heading lines come to 78 columns: 7 + 8 + 52 + 11 here, and 7 + 49 + 9 + 13 in the
      // next with a 13-character date.
      out +=
          "File:  " + LeftIn(name, 8) + Spaces(52) + "Page " + std::to_string(page) + " of 2" + end;
      out += "ID:    " + LeftIn(stamp, 49) + "Listed:  " + date + end;
      out += end;
      out += "Bank     Channel    Frequency   Label             Status" + end;
      // Page 1 takes bank indexes 0 to 4 and page 2 takes 5 to 9. The last bank prints as 0, since
      // (9 + 1) % 10 is 0.
      for (int b = (page - 1) * 5; b < page * 5; ++b) {
        out += RightIn(std::to_string((b + 1) % 10), 3) + RightIn(bankLabels[b], 75) + end;
        for (int c = 0; c < 10; ++c) out += ChannelLine(b * 10 + c) + end;
      }
    }
    return out + "\f";
  }

 private:
  // With a 16-character label the line is 60 columns whatever the flags, because missing items are
  // replaced by blanks of the same width. Trailing blanks are part of what is expected.
  std::string ChannelLine(int i) const {
    const Channel& ch = channels[i];
    std::string line =
        Spaces(9) + (i == priorityIndex ? "P" : " ") + " " + RightIn(std::to_string(i % 10 + 1), 2);
    if (ch.hasFreq) {
      // The last four digits are the fraction and need their leading zeros back: 290000 gives 29
      // and "0", which is padded to 29.0000. Number and point take 15 columns, the same as the
      // dashes.
      std::string frac = std::to_string(ch.freq % 10000);
      line += RightIn(std::to_string(ch.freq / 10000), 10) + "." +
              std::string(4 - frac.size(), '0') + frac;
    } else {
      line += Spaces(7) + "--------";
    }
    line += Spaces(4) + ch.label;
    line += ch.lockout ? "  L/O " : Spaces(6);
    line += ch.secure ? "SECURE" : Spaces(6);
    return line;
  }
};

class ListingTest : public ::testing::Test {
 protected:
  // Every change goes both into the image and into the expected listing. The file is written last,
  // so a test that alters the image afterwards has to write it again.
  void SetUp() override {
    filestest::SetProgram("DEFAULT");
    // A memory with something in every column: priority on the tenth bank's channel 3.
    image.Flags(110, 0xA3);
    // The high half of 0xA3 is bank 10 and the low half channel 3, both counted from 1: (10 - 1) *
    // 10 + (3 - 1) = 92.
    expected.priorityIndex = 92;
    image.RawLabel(110, "05MAR91 14:07:09");
    expected.stamp = "05MAR91 14:07:09";
    Set(0, true, 1465200, "FIRE DISPATCH", true, false);
    Set(1, true, 4621250, "SIXTEEN CHARS OK", false, true);
    Set(2, false, 1234567, "NO FREQ", false, false);  // dashes whatever Freq holds
    Set(57, true, 290000, "", true, true);
    Set(99, true, 12345678, "LAST", false, false);
    // Bank labels follow the hundred channels, so record 104 belongs to bank index 4.
    image.Label(104, "FIFTH BANK LABEL");
    expected.bankLabels[4] = "FIFTH BANK LABEL";
    m.WriteFile("LIST.DAT", image.str());
  }
  // Describes one channel to the image and to the expected listing together, so the two can't
  // drift apart. The label must not exceed 16 characters: the image would cut it, the expected
  // text would not.
  void Set(int i, bool hasFreq, int32_t freq, const std::string& label, bool lockout, bool secure) {
    image.Flags(i, uint8_t((hasFreq ? zq::FLAG_HAS_FREQ : 0) | (lockout ? zq::FLAG_LOCKOUT : 0) |
                           (secure ? zq::FLAG_SECURE : 0)));
    image.Freq(i, freq);
    image.Label(i, label);
    Channel& c = expected.channels[i];
    c.hasFreq = hasFreq;
    c.freq = freq;
    c.label = LeftIn(label, 16);
    c.lockout = lockout;
    c.secure = secure;
  }
  // The literal is eight bytes with its own terminator: four letters and four zeros, the
  // zero-filled form of a name in the configuration.
  void Print() { zq::PrintListing("C:\\LIST.DAT", "LIST\0\0\0"); }

  test::TestMachine m;
  ImageBytes image;
  ExpectedListing expected;
};

TEST_F(ListingTest, TwoPagesWithCarriageReturnsAlone) {
  zq::Config.PortFlags = 0x10;
  Print();
  EXPECT_EQ(m.host.printed, expected.Text("LIST", "05MAR24 14:07", false));
  EXPECT_EQ(m.host.printed.find('\n'), std::string::npos);
  EXPECT_EQ(m.host.tones.size(), 0u);
}

TEST_F(ListingTest, LfInsertEndsLinesWithCrLf) {
  zq::Config.PortFlags = 0x10 | zq::CFG_LF_INSERT;
  Print();
  const std::string want = expected.Text("LIST", "05MAR24 14:07", true);
  // Both sides of this comparison follow the same idea of the layout. The literal strings below
  // pin it down without the helpers that build the expected text.
  EXPECT_EQ(m.host.printed, want);
  // Spot checks of the layout itself.
  EXPECT_NE(want.find("\r\n\fFile:  LIST    "), std::string::npos);  // no line end after FF
  EXPECT_NE(want.find("\r\n  0   "), std::string::npos);             // the tenth bank
  EXPECT_NE(want.find("\r\n         P  3"), std::string::npos);
  EXPECT_NE(want.find("\r\n            1       146.5200    FIRE DISPATCH     L/O       \r\n"),
            std::string::npos);
}

// The file's first label starts with F, so a listing that loaded the file over the memory in use
// would replace the Q.
TEST_F(ListingTest, ImageInUseIsNotTouched) {
  zq::MemoryImage[0].Label[0] = 'Q';
  Print();
  EXPECT_EQ(zq::MemoryImage[0].Label[0], 'Q');
}

TEST_F(ListingTest, DefaultPriorityAndNoPriority) {
  for (uint8_t priority : {uint8_t(0x11), uint8_t(0)}) {
    m.host.printed.clear();
    image.Flags(110, priority);
    m.WriteFile("LIST.DAT", image.str());
    // The same arithmetic as for 0xA3: 0x11 gives index 0, while 0 gives -10 - 1 = -11, which
    // matches no channel.
    expected.priorityIndex = priority ? 0 : -11;
    zq::Config.PortFlags = 0x10;
    Print();
    EXPECT_EQ(m.host.printed, expected.Text("LIST", "05MAR24 14:07", false)) << int(priority);
  }
}

TEST_F(ListingTest, KeyPressedStopsBeforeTheNextChannelWithoutFormFeed) {
  zq::Config.PortFlags = 0x10;
  const std::string full = expected.Text("LIST", "05MAR24 14:07", false);
  size_t count = 0;
  m.host.onPrint = [&](uint8_t) {
    // The 1000th character falls in the first channel line of the second bank: headings take 216,
    // the first bank 689 and the next bank's row 79, which makes 984. That line ends at 1045,
    // inside the limit of 1100 below.
    if (++count == 1000) pc::PushKey(0, 72);  // an extended key: both bytes are taken
  };
  Print();
  const std::string& got = m.host.printed;
  ASSERT_GE(got.size(), 1000u);
  EXPECT_LT(got.size(), 1000u + 100u);
  // What was printed must be an exact beginning of the full listing, not merely something short.
  EXPECT_EQ(full.compare(0, got.size(), got), 0);
  EXPECT_EQ(got.back(), '\r');  // stopped at a line's end
  EXPECT_EQ(got.find('\f'), std::string::npos);
  EXPECT_FALSE(pc::DosKeyAvailable());
}

// A real terminal hands keys over only when the program idles: the listing must give it
// that chance between channels, or no key could stop it.
TEST_F(ListingTest, KeyTypedWhileItPrintsArrivesAtAnIdleAndStopsIt) {
  zq::Config.PortFlags = 0x10;
  bool typed = false;
  m.host.serial[0].onIdle = [&](int64_t) {
    // The flag lets one key through, although idling goes on. A second key would be left over and
    // fail the last check.
    if (!typed && m.host.printed.size() >= 1000) {
      typed = true;
      pc::PushKey('x', 0);
    }
  };
  Print();
  EXPECT_TRUE(typed);
  EXPECT_LT(m.host.printed.size(), 1000u + 100u);
  EXPECT_EQ(m.host.printed.find('\f'), std::string::npos);
  EXPECT_FALSE(pc::DosKeyAvailable());
}

TEST_F(ListingTest, KeyAlreadyWaitingSendsNothing) {
  pc::PushKey('x', 0);
  Print();
  EXPECT_EQ(m.host.printed, "");
  EXPECT_FALSE(pc::DosKeyAvailable());
}

TEST_F(ListingTest, PrinterNotReadyOpensAndSendsNothing) {
  struct Case {
    bool present;
    uint8_t status;
  };
  for (Case c :
       {Case{false, 0}, Case{true, 0x80}, Case{true, 0x10 | 0x20}, Case{true, 0x10 | 0x01}}) {
    m.host.printerPresent = c.present;
    m.host.printerStatus = c.status;
    // The message isn't cleared between these cases, so the growing tone count is what shows that
    // this Print reported the failure itself.
    size_t tones = m.host.tones.size();
    Print();
    EXPECT_EQ(m.host.printed, "");
    EXPECT_EQ(test::RowText(23, 12, 29), "Printer not ready!") << int(c.status);
    EXPECT_GT(m.host.tones.size(), tones);
  }
}

TEST_F(ListingTest, MissingFileSoundsTheErrorToneOnly) {
  zq::PrintListing("C:\\GONE.DAT", "GONE\0\0\0");
  EXPECT_EQ(m.host.printed, "");
  EXPECT_GT(m.host.tones.size(), 0u);
  EXPECT_EQ(test::RowText(23, 12, 29), std::string(18, ' '));
}

// A printer that fails ends the listing with one message and one tone, whether it
// refused a character or stayed busy past the BIOS time-out.
TEST_F(ListingTest, PrinterFailingMidwayEndsTheListing) {
  zq::Config.PortFlags = 0x10;
  for (uint8_t failed : {uint8_t(0x10 | 0x08), uint8_t(0x10)}) {
    m.host.printed.clear();
    // The pass before left the printer in its failed state, so it has to be made ready again.
    m.host.printerStatus = 0x90;
    size_t count = 0;
    m.host.onPrint = [&](uint8_t) {
      // The status changes while character 300 is being taken. That one still counts as printed
      // and the next can't go out, hence exactly 300 below.
      if (++count == 300) m.host.printerStatus = failed;
    };
    size_t tones = m.host.tones.size();
    int64_t started = m.host.micros;
    Print();
    EXPECT_EQ(test::RowText(23, 12, 34), "Printer not responding!") << int(failed);
    EXPECT_EQ(m.host.printed.size(), 300u);
    EXPECT_EQ(m.host.tones.size() - tones, 2u) << "one error tone: on, off";
    // A listing that broke off must not go on to ask for the job's final status.
    EXPECT_EQ(m.host.finishes, 0);
    // A busy printer is waited for a bounded time, an erring one not at all.
    int64_t waited = m.host.micros - started;
    // Bit 0x08 is set in the first status and clear in the second, so the first pass checks for a
    // prompt end and the second for a wait of about five seconds.
    if (failed & 0x08) {
      EXPECT_LT(waited, 1'000'000);
    } else {
      EXPECT_GE(waited, 4'900'000);
      EXPECT_LT(waited, 6'000'000);
    }
    ClearMessage();
  }
}

TEST_F(ListingTest, KeyTypedWhileThePrinterIsBusyStopsTheListingAtOnce) {
  zq::Config.PortFlags = 0x10;
  m.host.onPrint = [&](uint8_t) {
    if (m.host.printed.size() == 300) m.host.printerStatus = 0x10;  // takes no more
  };
  int64_t typedAt = -1;
  m.host.serial[0].onIdle = [&](int64_t now) {
    // The key is typed once the printer has stopped taking characters, so it lands inside the busy
    // wait and not between two channels.
    if (typedAt < 0 && m.host.printerStatus == 0x10 && now > 200'000) {
      typedAt = now;
      pc::PushKey(0x1b, 1);
    }
  };
  Print();
  ASSERT_GE(typedAt, 0);
  // A tenth of a second is far below the five-second time-out, so it must be the key that ended
  // the wait. The blank message row confirms it.
  EXPECT_LT(m.host.micros - typedAt, 100'000);
  EXPECT_EQ(test::RowText(23, 12, 34), std::string(23, ' '));
  EXPECT_EQ(m.host.printed.size(), 300u);
  EXPECT_FALSE(pc::DosKeyAvailable());
}

// A spooler's verdict comes once the whole listing is out, on the same F8.
TEST_F(ListingTest, EndOfTheJobReportsAPrinterThatRefusedIt) {
  zq::Config.PortFlags = 0x10;
  struct Case {
    uint8_t finish;
    bool reported;
  };
  for (Case c : {Case{0x90, false}, Case{0x08, true}, Case{0x10, true}}) {
    m.host.printed.clear();
    m.host.finishStatus = c.finish;
    int finishes = m.host.finishes;
    Print();
    // The text is complete even when the job is reported as failed, because the verdict is asked
    // for after the last character.
    EXPECT_EQ(m.host.printed, expected.Text("LIST", "05MAR24 14:07", false));
    // The count may rise by more than one, since a busy job can be asked about repeatedly.
    EXPECT_GT(m.host.finishes, finishes);
    EXPECT_EQ(test::RowText(23, 12, 34),
              c.reported ? "Printer not responding!" : std::string(23, ' '))
        << int(c.finish);
    ClearMessage();
  }
}

// A spooler that does not end: a key ends the wait for its verdict at once and is left
// for the file selector (the listing is over); the verdict comes later.
TEST_F(ListingTest, KeyEndsTheWaitForTheSpoolersVerdict) {
  zq::Config.PortFlags = 0x10;
  m.host.finishStatus = 0x10;  // busy with the job
  int64_t typedAt = -1;
  m.host.serial[0].onIdle = [&](int64_t now) {
    // A finish count above zero shows that the listing is out and its verdict has been asked for.
    // An earlier key would stop the printing instead and be used up.
    if (typedAt < 0 && m.host.finishes > 0 && now > 1'000'000) {
      typedAt = now;
      pc::PushKey(0, 80);  // Down
    }
  };
  Print();
  ASSERT_GE(typedAt, 0);
  EXPECT_LT(m.host.micros - typedAt, 100'000);
  EXPECT_EQ(m.host.printed, expected.Text("LIST", "05MAR24 14:07", false));
  EXPECT_EQ(test::RowText(23, 12, 34), std::string(23, ' '));
  ASSERT_TRUE(pc::DosKeyAvailable());
  // An extended key is read as two bytes, zero and then the scan code. Both must still be there.
  EXPECT_EQ(pc::DosReadKey(), 0);
  EXPECT_EQ(pc::DosReadKey(), 80);
}

}  // namespace
