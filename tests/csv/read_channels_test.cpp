// Channel lists in CSV as other tools write them: one table of texts in and rows or
// LINE N reasons out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv/channel_rows.h"

namespace {

// Feeds CSV texts to csv::ReadChannels and checks which rows it accepts and which problems it
// reports. Most of the work is in one table: each case's result is turned by Render into a flat
// list of strings and compared, position by position, with the expected strings through Matches. A
// new case therefore needs just a text, a starting channel and the lines to expect. A second test
// looks at the bank fields of the result directly, since Render does not show them.
const std::string kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
    "TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// A row as CHIRP writes one, with what varies between our cases.
std::string Chirp(int location, const std::string& name, const std::string& freq,
                  const std::string& skip = "") {
  // The name goes in unquoted, so it must hold no comma or quote. The commas make up the 18 fields
  // of kChirpHeader: 13 up to Skip and 5 empty ones after it.
  return std::to_string(location) + "," + name + "," + freq +
         ",,0.000000,,88.5,88.5,023,NN,FM,5.00," + skip + ",,,,,";
}

// Accepted rows as "record freq 'label' flags", then the problems in line order as
// "LINE N: reason", a run of one message with " xN" after it.
std::vector<std::string> Render(const csv::ReadResult& r) {
  std::vector<std::string> out;
  if (!r.fileError.empty()) {
    std::string line = r.fileErrorLine ? "LINE " + std::to_string(r.fileErrorLine) + ": " : "";
    out.push_back("FILE: " + line + r.fileError);
  }
  // Rows stay in the order of the result, which need not be channel order: the file numbered from
  // 0 yields channel 2 before channel 1.
  for (const csv::ChannelRow& row : r.rows) {
    // A cleared row shows its channel and nothing else, so its frequency and label go unchecked
    // here. The record counts from 0 and the shown channel from 1.
    if (row.clear) {
      out.push_back(std::to_string(row.record + 1) + " cleared");
      continue;
    }
    char text[128];
    // The precision in %.16s stops the read after 16 characters, so a label that fills its field
    // needs no terminator. The cast makes the argument fit %ld whatever integer type the field
    // has.
    std::snprintf(text, sizeof text, "%d %ld '%.16s'%s%s%s", row.record + 1, long(row.freq),
                  row.label, row.lockout ? " L/O" : "", row.secure ? " SEC" : "",
                  row.priority ? " PRI" : "");
    out.push_back(text);
  }
  for (const csv::Problem& p : r.problems.InLineOrder()) {
    // The count appears from two rows upwards, so a single problem has no " x1" after it.
    out.push_back("LINE " + std::to_string(p.line) + ": " +
                  (p.severity == csv::Severity::Warning ? "warning: " : "") + p.reason +
                  (p.rows > 1 ? " x" + std::to_string(p.rows) : ""));
  }
  return out;
}

// An expected "LINE N: ..." or "FILE: ..." matches a line with that start that contains
// the rest; a row must match exactly.
bool Matches(const std::string& want, const std::string& got) {
  size_t colon = want.find(": ");
  // The colon is not used for a channel row, so it does not matter that such a row may have none.
  if (want.rfind("LINE ", 0) != 0 && want.rfind("FILE", 0) != 0) return want == got;
  std::string head = want.substr(0, colon + 2);
  bool warning = want.find(": warning: ") == colon;
  // The eleven characters of ": warning: " join the head, so the text searched for begins after
  // them.
  if (warning) head = want.substr(0, colon + 11);
  return got.rfind(head, 0) == 0 && (got.find(": warning: ") == colon) == warning &&
         got.find(want.substr(head.size())) != std::string::npos;
}

// One row of the table; the fields are filled by position, so their order matters to the cases
// below.
struct Case {
  const char* what;
  // A std::string and not a char pointer, because the UTF-16 cases hold zero bytes and give their
  // length explicitly.
  std::string text;
  // With 0 the Location column places the rows. Another value is the channel of the first accepted
  // row, and the next ones follow: 9 puts A on 9 and B on 10, with no Location column needed.
  int at;
  // Lines in Render's order: file error, rows, problems. Frequencies are in units of 100 Hz, so
  // 146.52 MHz is 1465200, and labels are padded to 16 characters.
  std::vector<std::string> want;
};

const char kB16[] = "                ";  // sixteen blanks

TEST(ReadChannels, TableOfCases) {
  const std::string h = kChirpHeader + "\r\n";
  const Case cases[] = {
      {"CHIRP's own export, CR LF",
       h + Chirp(1, "CALL", "146.520000") + "\r\n" + Chirp(2, "WX", "162.550000", "S") + "\r\n",
       0,
       {"1 1465200 'CALL            '", "2 1625500 'WX              ' L/O"}},
      {"LF, CR and no final line end",
       "Location,Frequency\n1,146.52\r2,146.53\n3,146.54",
       0,
       {"1 1465200 '" + std::string(kB16) + "'", "2 1465300 '" + std::string(kB16) + "'",
        "3 1465400 '" + std::string(kB16) + "'"}},
      {"a byte-order mark",
       "\xEF\xBB\xBFLocation,Frequency,Name\r\n7,121.5,AIR\r\n",
       0,
       {"7 1215000 'AIR             '"}},
      {"quoted fields: a comma, doubled quotes, blanks kept",
       "Location,Name,Frequency\r\n1,\"A, B\",146.52\r\n2,\"SAY \"\"HI\"\"\",146.52\r\n"
       "3,  LEAD,146.52\r\n",
       0,
       {"1 1465200 'A, B            '", "2 1465200 'SAY \"HI\"        '",
        "3 1465200 '  LEAD          '"}},
      {"a line end inside quotes is refused and counted",
       "Location,Name,Frequency\r\n1,\"TWO\r\nLINES\",146.52\r\n2,NEXT,146.52\r\n",
       0,
       {"2 1465200 'NEXT            '", "LINE 2: holds a character the radio cannot hold"}},
      {"columns in any order, unknown ones, any case, blanks",
       "frequency , Extra,LOCATION,name\r\n146.52,zz,5,HERE\r\n",
       0,
       {"5 1465200 'HERE            '"}},
      // A row cut short in a spreadsheet would otherwise clear what its empty fields name.
      {"a row shorter than the header is refused; blank header cells at its end need no field",
       "Location,Frequency,Name,Skip,,\r\n4,146.52\r\n5,146.52,A,\r\n6\r\n",
       0,
       {"5 1465200 'A               '",
        "LINE 2: holds 2 fields where the header line names 4 (a row cut short is not read as "
        "empty fields)",
        "LINE 4: holds 1 field where the header line names 4"}},
      {"CHIRP's default row at Location 0 is passed over; the channels stay where they are",
       kChirpHeader + "\r\n0,,146.010000,,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n" +
           Chirp(1, "ONE", "146.520000") + "\r\n" + Chirp(100, "LAST", "146.530000") + "\r\n",
       0,
       {"1 1465200 'ONE             '", "100 1465300 'LAST            '",
        "LINE 2: warning: passed over: Location 0 holds only the default row CHIRP writes"}},
      {"a Location 0 with a name is a channel of a file numbered from 0",
       "Location,Name,Frequency\r\n0,CALL,146.01\r\n1,,146.52\r\n",
       0,
       {"1 1460100 'CALL            '", "2 1465200 '" + std::string(kB16) + "'",
        "LINE 2: warning: the Locations start at 0"}},
      {"six decimals are stepped as written: exact half steps go up",
       "Location,Frequency\r\n1,446.006250\r\n2,462.568750\r\n3,446.006249\r\n"
       "4,146.522500\r\n5,956.006250\r\n",
       0,
       {"1 4460125 '" + std::string(kB16) + "'", "2 4625750 '" + std::string(kB16) + "'",
        "3 4460000 '" + std::string(kB16) + "'", "4 1465250 '" + std::string(kB16) + "'",
        "5 9560125 '" + std::string(kB16) + "'", "LINE 2: warning: taken as 446.0125",
        "LINE 3: warning: taken as 462.5750", "LINE 4: warning: taken as 446.0000",
        "LINE 5: warning: taken as 146.5250", "LINE 6: warning: taken as 956.0125"}},
      {"the unit MHz after a value is taken; a decimal comma gets a hint",
       "Location,Frequency\r\n1,146.52 MHz\r\n2,146.53mhz\r\n3,\"146,940\"\r\n4,146,940\r\n"
       "5,MHz\r\n",
       0,
       {"1 1465200 '" + std::string(kB16) + "'", "2 1465300 '" + std::string(kB16) + "'",
        "LINE 4: '146,940' is no frequency in MHz: its decimal mark is ',' (write 146.940)",
        "LINE 5: holds 3 fields where the header line names 2: is '146,940' a frequency with a "
        "decimal comma? write it with a point (146.940)",
        "LINE 6: 'MHz' is no frequency in MHz"}},
      {"a blank after each comma of the header belongs to the comma, not to the labels",
       "Location, Name, Frequency\r\n1, CALL, 146.52\r\n2,  TWO, 146.52\r\n",
       0,
       {"1 1465200 'CALL            '", "2 1465200 ' TWO            '"}},
      {"--at says when the rows run past the bank",
       "Frequency\r\n146.52\r\n146.53\r\n146.54\r\n",
       19,
       {"19 1465200 '" + std::string(kB16) + "'", "20 1465300 '" + std::string(kB16) + "'",
        "21 1465400 '" + std::string(kB16) + "'",
        "LINE 2: warning: the rows run past bank 2: from channel 19 to channel 21 in bank 3"}},
      {"bank columns on a row that clears its channel are said not to be used",
       "Location,Frequency,BankLabel,BankEnabled\r\n3,,AIR,\r\n4,,,\r\n",
       0,
       {"3 cleared", "4 cleared",
        "LINE 2: warning: BankLabel and BankEnabled are not used on a row that clears"}},
      {"no Frequency column", "Location,Name\r\n1,A\r\n", 0, {"FILE: no Frequency column"}},
      {"no Location column", "Name,Frequency\r\nA,146.52\r\n", 0, {"FILE: no Location column"}},
      {"no Location column with --at",
       "Name,Frequency\r\nA,146.52\r\nB,146.53\r\n",
       9,
       {"9 1465200 'A               '", "10 1465300 'B               '"}},
      {"a quote left open",
       "Location,Frequency\r\n1,\"146.52\r\n",
       0,
       {"FILE: LINE 2: a quoted field is not closed"}},
      {"more fields than the header: an unquoted comma; empty extra fields pass",
       "Location,Frequency\r\n1,146,52\r\n2,146.53,,\r\n",
       0,
       {"2 1465300 '" + std::string(kB16) + "'", "LINE 2: holds 3 fields where the header"}},
      {"nothing at all", "", 0, {"FILE: empty"}},
      {"a header alone", "Location,Frequency\r\n\r\n", 0, {}},
      {"band edges",
       "Location,Frequency\r\n1,29.0000\r\n2,28.9999\r\n3,54.0000\r\n4,54.0100\r\n5,1700\r\n"
       "6,956.0000\r\n7,0\r\n8,100\r\n9,300\r\n10,700\r\n",
       0,
       {"1 290000 '" + std::string(kB16) + "'", "3 540000 '" + std::string(kB16) + "'",
        "6 9560000 '" + std::string(kB16) + "'",
        "LINE 3: outside the radio's bands (the nearest is 29-54 MHz)",
        "LINE 5: outside the radio's bands (the nearest is 29-54 MHz)",
        "LINE 6: outside the radio's bands (the nearest is 806-956 MHz)",
        "LINE 8: outside the radio's bands (the nearest is 29-54 MHz)",
        "LINE 9: (the nearest is 118-174 MHz)", "LINE 10: (the nearest is 406-512 MHz)",
        "LINE 11: (the nearest is 806-956 MHz)"}},
      // The editor stores 54.0025 as 54.0050, a value it refuses when typed as such.
      {"what the editor stores at a band's upper limit comes back",
       "Location,Frequency\r\n1,54.005000\r\n2,956.012500\r\n3,54.0051\r\n4,956.0250\r\n",
       0,
       {"1 540050 '" + std::string(kB16) + "'", "2 9560125 '" + std::string(kB16) + "'",
        "LINE 4: outside the radio's bands", "LINE 5: outside the radio's bands"}},
      {"off the step: rounded as the editor rounds, with a warning",
       "Location,Frequency\r\n1,146.5237\r\n2,462.5600\r\n3,146.522500\r\n4,462.562500\r\n",
       0,
       {"1 1465250 '" + std::string(kB16) + "'", "2 4625625 '" + std::string(kB16) + "'",
        "3 1465250 '" + std::string(kB16) + "'", "4 4625625 '" + std::string(kB16) + "'",
        "LINE 2: warning: off the band's 5 kHz step",
        "LINE 3: warning: off the band's 12.5 kHz step", "LINE 4: warning: taken as 146.5250"}},
      {"frequencies that are no frequency",
       "Location,Frequency\r\n1,146.5200001\r\n2,abc\r\n3,\r\n4,\"146,52\"\r\n5,-146.52\r\n"
       "6,146\r\n",
       0,
       {"3 cleared", "6 1460000 '" + std::string(kB16) + "'", "LINE 2: more than six decimals",
        "LINE 3: no frequency in MHz", "LINE 5: no frequency in MHz",
        "LINE 6: no frequency in MHz"}},
      {"labels: sixteen kept, longer cut with a warning",
       "Location,Name,Frequency\r\n1,SIXTEEN CHARS OK,146.52\r\n2,SEVENTEEN CHARS!!,146.52\r\n",
       0,
       {"1 1465200 'SIXTEEN CHARS OK'", "2 1465200 'SEVENTEEN CHARS!'",
        "LINE 3: warning: cut to 16 characters"}},
      {"non-ASCII and control characters refused",
       "Location,Name,Frequency\r\n1,Caf\xC3\xA9,146.52\r\n2,TAB\tX,146.52\r\n",
       0,
       {"LINE 2: the name 'Caf\xC3\xA9' holds a character the radio cannot hold",
        "LINE 3: the name 'TAB?X' holds"}},
      {"locations: duplicates, out of range, not numbers",
       "Location,Frequency\r\n5,146.52\r\n5,146.53\r\n-1,146.52\r\n101,146.52\r\nx,146.52\r\n"
       "8,1700\r\n8,146.52\r\n",
       0,
       {"5 1465200 '" + std::string(kB16) + "'", "LINE 3: location 5 is already given on line 2",
        "LINE 4: is no channel", "LINE 5: is no channel", "LINE 6: is no channel",
        "LINE 7: outside", "LINE 8: location 8 is already given on line 7"}},
      {"Skip S and P lock out; anything else is refused",
       "Location,Frequency,Skip\r\n1,146.52,S\r\n2,146.52,P\r\n3,146.52,\r\n4,146.52,X\r\n",
       0,
       {"1 1465200 '" + std::string(kB16) + "' L/O", "2 1465200 '" + std::string(kB16) + "' L/O",
        "3 1465200 '" + std::string(kB16) + "'", "LINE 5: Skip 'X'"}},
      {"our own columns; a second priority and a wrong bank refused",
       "Location,Frequency,Secure,Priority,Bank\r\n1,146.52,Y,Y,1\r\n2,146.52,,Y,1\r\n"
       "3,146.52,maybe,,\r\n12,146.52,,,1\r\n",
       0,
       {"1 1465200 '" + std::string(kB16) + "' SEC PRI",
        "LINE 3: the priority channel is already given on line 2", "LINE 4: Secure 'maybe'",
        "LINE 5: bank '1' does not hold location 12"}},
      {"--at places rows in file order and runs out after 100",
       "Location,Frequency\r\n1,146.52\r\n2,1700\r\n1,146.53\r\n2,146.54\r\n",
       99,
       {"99 1465200 '" + std::string(kB16) + "'", "100 1465300 '" + std::string(kB16) + "'",
        "LINE 3: outside", "LINE 5: no channel left after 100"}},
      {"--at: a row without a frequency clears nothing and is refused",
       "Name,Frequency\r\nA,\r\n",
       5,
       {"LINE 2: no frequency"}},
      {"a file numbered from 0 goes one channel up, with one warning",
       "Location,Frequency\r\n1,146.53\r\n0,146.52\r\n99,146.54\r\n100,146.55\r\n",
       0,
       {"2 1465300 '" + std::string(kB16) + "'", "1 1465200 '" + std::string(kB16) + "'",
        "100 1465400 '" + std::string(kB16) + "'",
        "LINE 3: warning: the Locations start at 0: placed from channel 1",
        "LINE 5: location '100' is no channel (0 to 99 in a file numbered from 0"}},
      {"an empty Frequency clears; empty rows and a DOS end-of-file byte are nothing",
       ",,\r\nLocation,Name,Frequency\r\n,,\r\n4,,\r\n \t, ,\"\"\r\n5,X,146.52\r\n\x1A",
       0,
       {"4 cleared", "5 1465200 'X               '"}},
      {"UTF-16 with its byte-order mark",
       std::string("\xFF\xFEL\0o\0", 6),
       0,
       {"FILE: UTF-16 is not read: save as UTF-8 or ASCII"}},
      {"UTF-16 without one",
       std::string("L\0o\0c\0", 6),
       0,
       {"FILE: UTF-16 is not read: save as UTF-8 or ASCII"}},
      {"a file parted by semicolons gets a hint",
       "Location;Name;Frequency\r\n1;A;146,52\r\n",
       0,
       {"FILE: LINE 1: no Frequency column in the header line; its fields are parted by ';'"}},
      {"a column named twice is refused, naming both",
       "Location, Frequency ,Name,frequency\r\n1,146.52,A,146.53\r\n",
       0,
       {"FILE: LINE 1: the header line names Frequency twice: column 2 'Frequency' and "
        "column 4 'frequency'"}},
      {"a run of one message is one with its count; good rows between do not part it",
       "Location,Frequency\r\n1,1700\r\n2,1700\r\n3,146.52\r\n4,1700\r\n5,x\r\n6,1700\r\n",
       0,
       {"3 1465200 '" + std::string(kB16) + "'", "LINE 2: (the nearest is 806-956 MHz) x3",
        "LINE 6: 'x' is no frequency", "LINE 7: '1700' MHz is outside"}},
      {"what the radio cannot keep is said once a column, at its first row",
       kChirpHeader + "\r\n" +
           "1,A,146.52,+,0.6,TSQL,88.5,100.0,023,NN,AM,5.00,,note,CQCQCQ,,,\r\n" +
           "2,B,146.52,,0,,88.5,88.5,023,NN,Auto,5.00,,,,,,\r\n" +
           "3,C,146.52,,0,,88.5,88.5,023,NN,NFM,5.00,,,,,,\r\n" +
           "4,D,146.52,,0,,88.5,88.5,023,NN,am,5.00,,,,,,\r\n" +
           "5,E,146.52,,0,,88.5,88.5,023,NN,fm,5.00,,,,,,\r\n" +
           "6,F,1700,,0,,88.5,88.5,023,NN,WFM,5.00,,,,,,\r\n",
       0,
       {"1 1465200 'A               '", "2 1465200 'B               '",
        "3 1465200 'C               '", "4 1465200 'D               '",
        "5 1465200 'E               '",
        "LINE 2: warning: Duplex + on 1 row: this radio only receives",
        "LINE 2: warning: Tone TSQL on 1 row: this radio keeps no tones",
        "LINE 2: warning: Mode AM, NFM on 3 rows: this radio picks the mode by band",
        "LINE 2: warning: Comment on 1 row: this radio keeps no comments",
        "LINE 2: warning: URCALL on 1 row: this radio has no D-STAR", "LINE 7: outside"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = Render(csv::ReadChannels(c.text, c.at));
    bool same = got.size() == c.want.size();
    for (size_t i = 0; same && i < got.size(); ++i) same = Matches(c.want[i], got[i]);
    std::string shown;
    for (const std::string& g : got) shown += "\n  " + g;
    EXPECT_TRUE(same) << c.what << ": got" << shown;
  }
}

// Locations 1 and 2 share bank 1, and location 11 is in bank 2. The second row contradicts the
// first on label and enable, and two problems are expected for that, while the row itself is still
// accepted.
TEST(ReadChannels, TheFirstRowOfABankDecidesItsLabelAndEnable) {
  csv::ReadResult r = csv::ReadChannels(
      "Location,Frequency,BankLabel,BankEnabled\r\n1,146.52,ONE,Y\r\n2,146.52,OTHER,N\r\n"
      "11,146.52,,\r\n",
      0);
  // ASSERT stops the test here, because the lines below index the rows.
  ASSERT_EQ(r.rows.size(), 3u);
  std::vector<csv::Problem> warnings = r.problems.InLineOrder();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 3);
  // The row carries the label its bank already has, not its own OTHER. The length is given because
  // the field is 16 characters wide.
  EXPECT_EQ(std::string(r.rows[1].bankLabel, 16), "ONE             ");
  EXPECT_TRUE(r.rows[1].bankEnabled);
  // An empty BankLabel blanks the label; an empty BankEnabled says nothing.
  EXPECT_TRUE(r.rows[2].hasBankLabel);
  EXPECT_EQ(std::string(r.rows[2].bankLabel, 16), std::string(16, ' '));
  // Here the flag tells "not given" apart from "N", so bankEnabled of this row means nothing.
  EXPECT_FALSE(r.rows[2].hasBankEnabled);
}

}  // namespace

namespace {

int Count(const std::vector<csv::Problem>& problems, csv::Severity severity) {
  int n = 0;
  for (const csv::Problem& p : problems) n += p.severity == severity;
  return n;
}

TEST(ReadChannels, RefusedRowsAreListedBeforeWarningsFillTheScreenful) {
  // 30 rows with a warning each (each its own message), then three refused rows.
  std::string text = "Location,Name,Frequency\r\n";
  for (int i = 1; i <= 30; ++i)
    text += std::to_string(i) + "," + char('A' + i % 26) + "SEVENTEEN CHARS!,146.52\r\n";
  text += "31,A,1700\r\n32,B,x\r\n33,C,\"146,52\"\r\n";
  csv::ReadResult r = csv::ReadChannels(text, 0);
  std::vector<csv::Problem> shown = r.problems.InLineOrder();
  EXPECT_EQ(shown.size(), csv::ProblemList::kListed);
  EXPECT_EQ(Count(shown, csv::Severity::Refusal), 3);
  EXPECT_EQ(r.problems.Unlisted(csv::Severity::Refusal), 0);
  EXPECT_EQ(r.problems.Unlisted(csv::Severity::Warning), 30 - 17);

  // Listing all of them.
  csv::ReadResult all = csv::ReadChannels(text, 0, 0);
  EXPECT_EQ(all.problems.InLineOrder().size(), 33u);
  EXPECT_EQ(all.problems.Unlisted(csv::Severity::Warning), 0);
}

TEST(ReadChannels, ManyRefusedRowsAreOneRunWithItsCount) {
  std::string text = "Location,Frequency\r\n";
  for (int i = 0; i < 100'000; ++i) text += "x\r\n";
  csv::ReadResult r = csv::ReadChannels(text, 0);
  EXPECT_EQ(r.refusedCount, 100'000);
  std::vector<csv::Problem> shown = r.problems.InLineOrder();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rows, 100'000);
  EXPECT_EQ(shown[0].lastLine, 100'001);
  EXPECT_EQ(shown[0].reason,
            "holds 1 field where the header line names 2 (a row cut short is not read as empty "
            "fields)");
}

}  // namespace
