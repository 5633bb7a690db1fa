// The --json output: strings any JSON parser takes, whatever a label or a name holds,
// and show's object for a memory.
#include "cli/json.h"

#include "cli_fixture.h"
#include "support/full_memory.h"

namespace {

using clitest::CliTest;

// Checks the escaping functions directly on tables of inputs, then the whole object that show
// --json prints for a memory file. Strings are taken as UTF-8, with broken bytes replaced, while
// labels are the radio's fixed-width bytes and lose their padding. The last test needs the
// fixture, since it goes through the command line.
TEST(Json, StringsAndLabelsAreEscapedAndValidUtf8) {
  struct Case {
    std::string in;
    const char* json;
  } strings[] = {
      {"plain /dev/ttyUSB0", "\"plain /dev/ttyUSB0\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"tab\tnl\nbel\x07 del\x7f", "\"tab\\tnl\\nbel\\u0007 del\\u007f\""},
      {"M\u00dcNCHEN", "\"M\u00dcNCHEN\""},
      {"broken \xc3 and \xff", "\"broken \\ufffd and \\ufffd\""},
  };
  for (const Case& c : strings) EXPECT_EQ(cli::JsonString(c.in), c.json) << c.in;

  // Blanks at the end are padding and go, blanks at the front are kept, and a label of NULs is an
  // empty string. In the last case the literal is split before B, because B is a hex digit and
  // would otherwise join the \x1b escape.
  Case labels[] = {
      {"CALLING         ", "\"CALLING\""},
      {"  LEAD \"Q\" \\   ", "\"  LEAD \\\"Q\\\" \\\\\""},
      {std::string(16, '\0'), "\"\""},
      // Foreign bytes: control codes escaped, codes from 128 as their code page glyphs.
      {std::string("A\x01\x1b"
                   "B\x81\x9a\xe1\x7f",
                   8) +
           std::string(8, ' '),
       "\"A\\u0001\\u001bB\u00fc\u00dc\u00df\\u007f\""},
  };
  for (const Case& c : labels) EXPECT_EQ(cli::JsonLabel(c.in.data()), c.json) << c.in;
}

TEST_F(CliTest, ShowJsonHoldsEveryChannelAndBankUnderStableKeys) {
  m.WriteFile("SAMPLE.DAT", test::FullMemoryBytes());
  clitest::Result r = Run({"show", "--json", "SAMPLE"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A match at position 0 pins the start of the output exactly: key order, indentation, and the
  // frequency as a string with its four decimals.
  EXPECT_EQ(
      r.out.rfind("{\n  \"memory\": \"" + m.dir +
                      "/SAMPLE.DAT\",\n"
                      "  \"stamp\": \"05MAR24 14:07:09\",\n  \"priority\": 57,\n"
                      "  \"channels\": [\n"
                      "    {\"number\": 1, \"bank\": 1, \"frequency\": \"29.0000\", \"label\": "
                      "\"SIXTEEN CHARS OK\", \"lockout\": true, \"secure\": false, "
                      "\"priority\": false},\n",
                  0),
      0u)
      << r.out;
  EXPECT_NE(r.out.find("{\"number\": 3, \"bank\": 1, \"frequency\": \"136.0000\", \"label\": "
                       "\"SAY \\\"HI\\\"\", "),
            std::string::npos);
  EXPECT_NE(r.out.find("{\"number\": 57, \"bank\": 6, \"frequency\": \"136.1350\", \"label\": "
                       "\"SIXTEEN CHARS OK\", \"lockout\": false, \"secure\": false, "
                       "\"priority\": true}"),
            std::string::npos);
  // The last bank has no comma after it and the object closes right behind it, so this also
  // catches a broken end of the array.
  EXPECT_NE(r.out.find("    {\"number\": 10, \"label\": \"LAST BANK 10\", \"enabled\": true}\n"
                       "  ]\n}\n"),
            std::string::npos);
}

}  // namespace
