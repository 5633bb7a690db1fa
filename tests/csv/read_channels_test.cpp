// Channel lists in CSV as other tools write them: one table of texts in and rows or
// LINE N reasons out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "csv/channel_rows.h"

namespace {

const std::string kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
    "TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// A row as CHIRP writes one, with what varies between our cases.
std::string Chirp(int location, const std::string& name, const std::string& freq,
                  const std::string& skip = "") {
  return std::to_string(location) + "," + name + "," + freq +
         ",,0.000000,,88.5,88.5,023,NN,FM,5.00," + skip + ",,,,,";
}

// Accepted rows as "record freq 'label' flags", then the problems as "LINE N: reason".
std::vector<std::string> Render(const csv::ReadResult& r) {
  std::vector<std::string> out;
  if (!r.fileError.empty()) out.push_back("FILE: " + r.fileError);
  for (const csv::ChannelRow& row : r.rows) {
    char text[128];
    std::snprintf(text, sizeof text, "%d %ld '%.16s'%s%s%s", row.record + 1, long(row.freq),
                  row.label, row.lockout ? " L/O" : "", row.secure ? " SEC" : "",
                  row.priority ? " PRI" : "");
    out.push_back(text);
  }
  for (const csv::Problem& p : r.warnings) {
    out.push_back("LINE " + std::to_string(p.line) + ": warning: " + p.reason);
  }
  for (const csv::Problem& p : r.refused) {
    out.push_back("LINE " + std::to_string(p.line) + ": " + p.reason);
  }
  return out;
}

// An expected "LINE N: ..." or "FILE: ..." matches a line with that start that contains
// the rest; a row must match exactly.
bool Matches(const std::string& want, const std::string& got) {
  size_t colon = want.find(": ");
  if (want.rfind("LINE ", 0) != 0 && want.rfind("FILE", 0) != 0) return want == got;
  std::string head = want.substr(0, colon + 2);
  bool warning = want.find(": warning: ") == colon;
  if (warning) head = want.substr(0, colon + 11);
  return got.rfind(head, 0) == 0 && (got.find(": warning: ") == colon) == warning &&
         got.find(want.substr(head.size())) != std::string::npos;
}

struct Case {
  const char* what;
  std::string text;
  int at;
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
      {"short rows read as empty fields",
       "Location,Frequency,Name,Skip\r\n4,146.52\r\n",
       0,
       {"4 1465200 '" + std::string(kB16) + "'"}},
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
       "6,956.0000\r\n7,0\r\n",
       0,
       {"1 290000 '" + std::string(kB16) + "'", "3 540000 '" + std::string(kB16) + "'",
        "6 9560000 '" + std::string(kB16) + "'", "LINE 3: outside the radio's bands",
        "LINE 5: outside the radio's bands", "LINE 6: outside the radio's bands",
        "LINE 8: outside the radio's bands"}},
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
       {"6 1460000 '" + std::string(kB16) + "'", "LINE 2: more than six decimals",
        "LINE 3: no frequency in MHz", "LINE 4: no frequency", "LINE 5: no frequency in MHz",
        "LINE 6: no frequency in MHz"}},
      {"labels: sixteen kept, longer cut with a warning",
       "Location,Name,Frequency\r\n1,SIXTEEN CHARS OK,146.52\r\n2,SEVENTEEN CHARS!!,146.52\r\n",
       0,
       {"1 1465200 'SIXTEEN CHARS OK'", "2 1465200 'SEVENTEEN CHARS!'",
        "LINE 3: warning: cut to 16 characters"}},
      {"non-ASCII and control characters refused",
       "Location,Name,Frequency\r\n1,Caf\xC3\xA9,146.52\r\n2,TAB\tX,146.52\r\n",
       0,
       {"LINE 2: the radio cannot hold", "LINE 3: the radio cannot hold"}},
      {"locations: duplicates, out of range, not numbers",
       "Location,Frequency\r\n5,146.52\r\n5,146.53\r\n0,146.52\r\n101,146.52\r\nx,146.52\r\n"
       "8,1700\r\n8,146.52\r\n",
       0,
       {"5 1465200 '" + std::string(kB16) + "'", "LINE 3: location 5 is already given on LINE 2",
        "LINE 4: is no channel", "LINE 5: is no channel", "LINE 6: is no channel",
        "LINE 7: outside", "LINE 8: location 8 is already given on LINE 7"}},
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
        "LINE 3: the priority channel is already given on LINE 2", "LINE 4: Secure 'maybe'",
        "LINE 5: bank '1' does not hold location 12"}},
      {"--at places rows in file order and runs out after 100",
       "Location,Frequency\r\n1,146.52\r\n2,1700\r\n1,146.53\r\n2,146.54\r\n",
       99,
       {"99 1465200 '" + std::string(kB16) + "'", "100 1465300 '" + std::string(kB16) + "'",
        "LINE 3: outside", "LINE 5: no channel left after 100"}},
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

TEST(ReadChannels, TheFirstRowOfABankDecidesItsLabelAndEnable) {
  csv::ReadResult r = csv::ReadChannels(
      "Location,Frequency,BankLabel,BankEnabled\r\n1,146.52,ONE,Y\r\n2,146.52,OTHER,N\r\n"
      "11,146.52,,\r\n",
      0);
  ASSERT_EQ(r.rows.size(), 3u);
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_EQ(r.warnings[0].line, 3);
  EXPECT_EQ(std::string(r.rows[1].bankLabel, 16), "ONE             ");
  EXPECT_TRUE(r.rows[1].bankEnabled);
  // An empty BankLabel blanks the label; an empty BankEnabled says nothing.
  EXPECT_TRUE(r.rows[2].hasBankLabel);
  EXPECT_EQ(std::string(r.rows[2].bankLabel, 16), std::string(16, ' '));
  EXPECT_FALSE(r.rows[2].hasBankEnabled);
}

}  // namespace
