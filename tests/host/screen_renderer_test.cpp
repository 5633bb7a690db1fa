#include "host/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/terminal/attribute_sgr.h"
#include "host/terminal/colour_depth.h"
#include "host/terminal/linux_console.h"
#include "host/terminal/screen_text.h"

namespace {

using host::ColourDepth;
using host::CursorShape;
using host::CursorState;
using host::ScreenRenderer;

std::vector<uint8_t> BlankCells(uint8_t attr = 0x07) {
  std::vector<uint8_t> cells(80 * 25 * 2);
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attr;
  }
  return cells;
}

void Put(std::vector<uint8_t>& cells, int row, int column, uint8_t ch, uint8_t attr) {
  cells[2 * (row * 80 + column)] = ch;
  cells[2 * (row * 80 + column) + 1] = attr;
}

CursorState Cursor(int row, int column, CursorShape shape = CursorShape::kUnderline) {
  CursorState c;
  c.row = row;
  c.column = column;
  c.shape = shape;
  return c;
}

// Decodes UTF-8 and fails on any control character that does not introduce an escape
// sequence, and on any C1 control code point.
void ExpectOnlySequencesAndGlyphs(const std::string& out) {
  for (size_t i = 0; i < out.size();) {
    uint8_t b = uint8_t(out[i]);
    if (b == 0x1b) {
      ASSERT_LT(i + 1, out.size());
      ASSERT_EQ(out[i + 1], '[') << "at " << i;
      size_t j = i + 2;
      while (j < out.size() && uint8_t(out[j]) >= 0x20 && uint8_t(out[j]) < 0x40) ++j;
      ASSERT_LT(j, out.size());
      ASSERT_GE(uint8_t(out[j]), 0x40) << "at " << j;
      ASSERT_LE(uint8_t(out[j]), 0x7E) << "at " << j;
      i = j + 1;
      continue;
    }
    ASSERT_GE(b, 0x20) << "control byte " << int(b) << " at " << i;
    ASSERT_NE(b, 0x7F) << "DEL at " << i;
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    ASSERT_GE(b, 0xC2) << "bad UTF-8 at " << i;
    ASSERT_LE(i + len, out.size());
    char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (uint8_t(out[i + k]) & 0x3F);
    ASSERT_FALSE(cp >= 0x80 && cp <= 0x9F) << "C1 control at " << i;
    i += len;
  }
}

TEST(ScreenRenderer, EveryCodeAndAttributeIsShownAsGlyphsAndSequences) {
  for (ColourDepth depth : {ColourDepth::k16, ColourDepth::k256, ColourDepth::kTrue}) {
    for (bool mono : {false, true}) {
      ScreenRenderer r(depth);
      std::vector<uint8_t> cells = BlankCells();
      for (int code = 0; code < 256; ++code) Put(cells, code / 80, code % 80, uint8_t(code), 0x07);
      for (int attr = 0; attr < 256; ++attr) {
        Put(cells, 4 + attr / 80, attr % 80, uint8_t(255 - attr), uint8_t(attr));
      }
      std::string out = r.Render(cells.data(), mono, Cursor(24, 79));
      ExpectOnlySequencesAndGlyphs(out);
      // A glyph for each code: the box drawing double line and the smiley are there.
      EXPECT_NE(out.find("\u2550"), std::string::npos);
      EXPECT_NE(out.find("\u263A"), std::string::npos);
    }
  }
}

TEST(ScreenRenderer, OnlyChangedCellsAreWritten) {
  ScreenRenderer r(ColourDepth::kTrue);
  std::vector<uint8_t> cells = BlankCells(0x1F);
  std::string first = r.Render(cells.data(), false, Cursor(0, 0));
  EXPECT_GT(first.size(), 2000u);
  EXPECT_EQ(r.Render(cells.data(), false, Cursor(0, 0)), "");

  Put(cells, 12, 40, 'X', 0x1F);
  std::string one = r.Render(cells.data(), false, Cursor(12, 41));
  EXPECT_NE(one.find('X'), std::string::npos);
  EXPECT_LT(one.size(), 20u) << one;

  // A whole row rewritten, with four runs of colour in it (a selected channel row).
  for (int c = 0; c < 80; ++c) Put(cells, 23, c, uint8_t('A' + c % 26), c % 40 < 20 ? 0x4E : 0x1F);
  std::string row = r.Render(cells.data(), false, Cursor(23, 0));
  EXPECT_LT(row.size(), 300u);

  // A cursor move alone writes only the move.
  EXPECT_EQ(r.Render(cells.data(), false, Cursor(5, 9)), "\x1b[6;10H");
}

TEST(ScreenRenderer, InvalidateRedrawsEverything) {
  ScreenRenderer r(ColourDepth::k16);
  std::vector<uint8_t> cells = BlankCells();
  r.Render(cells.data(), false, Cursor(0, 0));
  r.Invalidate();
  std::string again = r.Render(cells.data(), false, Cursor(0, 0));
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_GT(again.size(), 2000u);
}

TEST(ScreenRenderer, ColoursFollowTheTerminalsDepth) {
  std::vector<uint8_t> cells = BlankCells();
  Put(cells, 0, 0, 'Y', 0x5E);  // yellow on magenta
  Put(cells, 0, 1, 'B', 0x9F);  // white on blue, blinking
  struct Case {
    ColourDepth depth;
    const char* yellowOnMagenta;
    const char* whiteOnBlueBlink;
  } cases[] = {
      {ColourDepth::k16, "93;45m", "5;97;44m"},
      {ColourDepth::k256, "38;5;227;48;5;127m", "5;38;5;231;48;5;19m"},
      {ColourDepth::kTrue, "38;2;255;255;85;48;2;170;0;170m", "5;38;2;255;255;255;48;2;0;0;170m"},
  };
  for (const Case& c : cases) {
    ScreenRenderer r(c.depth);
    std::string out = r.Render(cells.data(), false, Cursor(0, 0));
    EXPECT_NE(out.find(c.yellowOnMagenta), std::string::npos) << out.substr(0, 80);
    EXPECT_NE(out.find(c.whiteOnBlueBlink), std::string::npos) << out.substr(0, 80);
  }
}

TEST(ColourDepth, ChosenFromTheEnvironment) {
  EXPECT_EQ(host::ChooseColourDepth("truecolor", "xterm-256color"), ColourDepth::kTrue);
  EXPECT_EQ(host::ChooseColourDepth("24bit", "xterm"), ColourDepth::kTrue);
  EXPECT_EQ(host::ChooseColourDepth(nullptr, "xterm-256color"), ColourDepth::k256);
  EXPECT_EQ(host::ChooseColourDepth("yes", "screen-256color"), ColourDepth::k256);
  EXPECT_EQ(host::ChooseColourDepth(nullptr, "linux"), ColourDepth::k16);
  EXPECT_EQ(host::ChooseColourDepth(nullptr, nullptr), ColourDepth::k16);
}

TEST(ScreenRenderer, MonochromeAttributesWithoutColour) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "0;2"},   {0x0F, "0;1"},   {0x70, "0;1"},   {0x7F, "0;1;7"},
      {0x87, "0;2;5"}, {0x8F, "0;1;5"}, {0xF0, "0;1;5"}, {0xFF, "0;1;5;7"},
  };
  for (const Case& c : cases) {
    host::Rendition r = host::RenditionOf(c.attr, true);
    EXPECT_EQ(host::SgrChange(r, false, r, ColourDepth::kTrue), c.sgr) << int(c.attr);
    EXPECT_FALSE(r.underline) << std::hex << int(c.attr);
  }
  // These eight are all the monochrome mapping makes. A highlight differs from what
  // stands around it by more than bold, which many terminals do not show, and more than
  // faint, which xterm does not: the file list's rows (70) and its highlight and frame
  // (7F), the settings panel (7F) and its chosen value (0F), the main screen's text (0F)
  // and its fields (7F); the same blinking.
  const uint8_t highlights[][2] = {{0x70, 0x7F}, {0x0F, 0x7F}, {0xF0, 0xFF}, {0x8F, 0xFF}};
  for (const auto& h : highlights) {
    host::Rendition ra = host::RenditionOf(h[0], true), rb = host::RenditionOf(h[1], true);
    ra.bold = rb.bold = ra.faint = rb.faint = false;
    EXPECT_NE(ra, rb) << std::hex << int(h[0]) << " and " << int(h[1]);
  }
  // Banks in use (70) and unused ones (07): bold against faint.
  EXPECT_NE(host::RenditionOf(0x70, true), host::RenditionOf(0x07, true));
  // Leaving an attribute turns it off in the terminal.
  host::Rendition faint = host::RenditionOf(0x07, true), bold = host::RenditionOf(0x0F, true);
  EXPECT_EQ(host::SgrChange(faint, true, bold, ColourDepth::kTrue), "0;1");
  // Rendered on a monochrome screen, no colour parameter appears at all.
  ScreenRenderer r(ColourDepth::kTrue);
  std::vector<uint8_t> cells = BlankCells();
  for (int i = 0; i < 8; ++i) Put(cells, 0, i, 'M', cases[i].attr);
  std::string out = r.Render(cells.data(), true, Cursor(0, 0));
  EXPECT_EQ(out.find("38;"), std::string::npos);
  EXPECT_EQ(out.find("48;"), std::string::npos);
}

// The Linux console's reading of what the renderer writes: each cell's attribute byte as
// /dev/vcsa shows it. It keeps intensity apart from the colour: 90-97 set it with the
// colour, 30-37 leave it as it was.
class ConsoleModel {
 public:
  uint8_t attrs[25][80] = {};
  // Faint, underline or reverse came: the console draws them in colours of its choosing.
  bool drawnInItsOwnColours = false;

  void Feed(const std::string& out) {
    for (size_t i = 0; i < out.size();) {
      if (out[i] == 0x1b) {
        size_t j = i + 2;
        while (j < out.size() && uint8_t(out[j]) < 0x40) ++j;
        Sequence(out.substr(i + 2, j - i - 2), out[j]);
        i = j + 1;
        continue;
      }
      uint8_t b = uint8_t(out[i]);
      i += b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (row_ < 25 && column_ < 80) attrs[row_][column_] = Attr();
      ++column_;
    }
  }

 private:
  void Sequence(const std::string& params, char final) {
    std::vector<int> p;
    size_t start = 0;
    while (start <= params.size()) {
      size_t end = params.find(';', start);
      if (end == std::string::npos) end = params.size();
      p.push_back(std::atoi(params.substr(start, end - start).c_str()));
      start = end + 1;
    }
    if (final == 'H') {
      row_ = p[0] ? p[0] - 1 : 0;
      column_ = p.size() > 1 && p[1] ? p[1] - 1 : 0;
    } else if (final == 'C') {
      column_ += p[0] ? p[0] : 1;
    } else if (final == 'm') {
      for (int v : p) {
        if (v == 0) fg_ = 7, bg_ = 0, bold_ = blink_ = false;
        if (v == 1) bold_ = true;
        if (v == 22) bold_ = false;
        if (v == 2 || v == 4 || v == 7) drawnInItsOwnColours = true;
        if (v == 5) blink_ = true;
        if (v == 25) blink_ = false;
        if (v >= 30 && v <= 37) fg_ = v - 30;
        if (v >= 90 && v <= 97) fg_ = v - 90, bold_ = true;
        if (v >= 40 && v <= 47) bg_ = v - 40;
      }
    }
  }
  uint8_t Attr() const {
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI order to PC order
    return uint8_t((blink_ ? 0x80 : 0) | kPc[bg_] << 4 | (bold_ ? 8 : 0) | kPc[fg_]);
  }
  int row_ = 0, column_ = 0;
  int fg_ = 7, bg_ = 0;
  bool bold_ = false, blink_ = false;
};

TEST(ScreenRenderer, SixteenColoursLeaveExactlyThePcAttributeOnTheConsole) {
  // Every attribute after every other, along the rows; then each cell changed again, so
  // the changes also come in the order of a partial redraw.
  std::vector<uint8_t> cells = BlankCells();
  for (int i = 0; i < 25 * 80; ++i)
    Put(cells, i / 80, i % 80, 'x', uint8_t(i % 256 ^ i / 256 * 37));
  ScreenRenderer r(ColourDepth::k16, host::CursorStyle::kLinux);
  ConsoleModel console;
  console.Feed(r.Render(cells.data(), false, Cursor(0, 0)));
  for (int i = 0; i < 25 * 80; i += 3) Put(cells, i / 80, i % 80, 'y', uint8_t(255 - i % 256));
  console.Feed(r.Render(cells.data(), false, Cursor(0, 0)));
  for (int i = 0; i < 25 * 80; ++i) {
    ASSERT_EQ(console.attrs[i / 80][i % 80], cells[2 * i + 1]) << "cell " << i;
  }
}

TEST(ScreenRenderer, MonochromeOnTheConsoleIsItsOwnShadesOfGrey) {
  // The console draws underline and faint in colours of its own: a monochrome screen is
  // drawn there in the adapter's greys, so each attribute the mapping makes stands as it is.
  const uint8_t monoAttrs[] = {0x07, 0x0F, 0x70, 0x7F, 0x87, 0x8F, 0xF0, 0xFF};
  std::vector<uint8_t> cells = BlankCells();
  for (int i = 0; i < 25 * 80; ++i) Put(cells, i / 80, i % 80, 'm', monoAttrs[(i * 7 + i / 9) % 8]);
  ScreenRenderer r(ColourDepth::k16, host::CursorStyle::kLinux);
  r.SetMonoShades(true);
  ConsoleModel console;
  std::string out = r.Render(cells.data(), true, Cursor(0, 0));
  console.Feed(out);
  for (int i = 0; i < 25 * 80; ++i) {
    ASSERT_EQ(console.attrs[i / 80][i % 80], cells[2 * i + 1]) << "cell " << i;
  }
  EXPECT_FALSE(console.drawnInItsOwnColours);
  // Black on black stays unseen.
  EXPECT_EQ(host::ShadesOf(0x00), host::ShadesOf(0x08));
  EXPECT_EQ(host::ShadesOf(0x08).fg, 0);
}

TEST(ScreenRenderer, SixteenColoursNeverDrawWhiteOnAPaleLightGrey) {
  // xterm's light grey is next to its white: a bright letter on it gets a dark grey
  // ground, and a dark one keeps the light grey. The Linux console's grey is the PC's.
  const struct {
    uint8_t attr;
    bool nearWhite;
    const char* sgr;
  } cases[] = {
      // each the change from the blank cells around it (light grey on black)
      {0x7F, true, "97;100"}, {0x7E, true, "93;100"}, {0x70, true, "30;47"},
      {0x78, true, "90;47"},  {0x74, true, "31;47"},  {0xFF, true, "5;97;100"},
      {0x7F, false, "97;47"}, {0x0F, true, "97"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> cells = BlankCells();
    Put(cells, 3, 5, 'x', c.attr);
    ScreenRenderer r(ColourDepth::k16);
    r.SetLightGreyNearWhite(c.nearWhite);
    std::string out = r.Render(cells.data(), false, Cursor(0, 0, CursorShape::kHidden));
    size_t x = out.find('x');
    size_t sgr = out.rfind("\x1b[", x);
    EXPECT_EQ(out.substr(sgr + 2, x - sgr - 3), c.sgr) << std::hex << int(c.attr);
  }
  // In 256 colours and more the grey is the PC's own.
  std::vector<uint8_t> cells = BlankCells();
  Put(cells, 3, 5, 'x', 0x7F);
  ScreenRenderer r(ColourDepth::k256);
  r.SetLightGreyNearWhite(true);
  std::string out = r.Render(cells.data(), false, Cursor(0, 0, CursorShape::kHidden));
  EXPECT_NE(out.find("48;5;" + std::to_string(host::Xterm256Of(7))), std::string::npos);
}

// How a cell of attribute attr looks on a monochrome screen: the SGR parameters in
// force when the renderer writes it (renditions), or the attribute the Linux console
// then holds (its shades of grey).
std::string MonochromeLook(uint8_t attr, bool consoleShades) {
  std::vector<uint8_t> cells = BlankCells();
  Put(cells, 3, 5, 'x', attr);
  ScreenRenderer r(ColourDepth::k16,
                   consoleShades ? host::CursorStyle::kLinux : host::CursorStyle::kDecscusr);
  r.SetMonoShades(consoleShades);
  std::string out = r.Render(cells.data(), true, Cursor(0, 0, CursorShape::kHidden));
  if (consoleShades) {
    ConsoleModel console;
    console.Feed(out);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", console.attrs[3][5]);
    return hex;
  }
  size_t x = out.find('x');
  std::string sgr;
  for (size_t at = out.find("\x1b["); at < x; at = out.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < out.size() && uint8_t(out[end]) < 0x40) ++end;
    if (end < out.size() && out[end] == 'm') sgr = out.substr(at + 2, end - at - 2);
  }
  return sgr;
}

TEST(ScreenRenderer, ColourPairsOnAMonochromeScreenStayReadableWithTheSelectionApart) {
  // With /M on a monochrome screen the program draws its colour pairs: the screen folds
  // them as the monochrome look would, so no cell is grey on grey or not shown at all
  // (the maker's notice is dark grey on black), and what is selected stands apart.
  const struct {
    const char* what;
    uint8_t selected, other;
  } pairs[] = {
      {"selected frequency and the others", 0x2F, 0x1A},
      {"selected label and the others", 0x6F, 0x1F},
      {"current bank and the other enabled ones", 0x4F, 0x47},
      {"enabled bank and disabled one", 0x47, 0x17},
      {"current disabled bank and the other disabled ones", 0x1F, 0x17},
      {"highlighted command label and the others", 0x9F, 0x1F},
  };
  for (bool shades : {false, true}) {
    for (int a = 0; a < 256; ++a) {
      std::string look = MonochromeLook(uint8_t(a), shades);
      if (shades) {
        int shown = std::stoi(look, nullptr, 16);
        EXPECT_NE(shown & 0x0F, (shown >> 4) & 7) << std::hex << a << " shows as " << look;
      } else {
        EXPECT_EQ(look.find("38;"), std::string::npos) << std::hex << a;
        EXPECT_EQ(("0;" + look + ";").find(";8;"), std::string::npos)
            << std::hex << a << " is not shown: " << look;
      }
    }
    for (const auto& p : pairs) {
      EXPECT_NE(MonochromeLook(p.selected, shades), MonochromeLook(p.other, shades))
          << p.what << (shades ? " on the console" : "");
    }
  }
  // The eight attributes the monochrome mapping makes are shown as they were.
  for (uint8_t m : {0x07, 0x0F, 0x70, 0x7F, 0x87, 0x8F, 0xF0, 0xFF}) {
    EXPECT_EQ(host::MonochromeAttributeOf(m), m) << std::hex << int(m);
  }
}

TEST(LinuxConsole, AlternateScreenFromTheKernelThatHasIt) {
  struct Case {
    const char* release;
    bool has;
  } cases[] = {
      {"6.18.0", true},
      {"7.3.0-fc-v793", true},
      {"6.17.9-arch1-1", false},
      {"5.10.0-28-amd64", false},
      {"", false},
      {"x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::ConsoleHasAlternateScreen(c.release), c.has) << c.release;
}

TEST(ScreenRenderer, CursorShapeFollowsTheBiosCursorType) {
  // 0040:0060 holds the end line, 0040:0061 the start line.
  EXPECT_EQ(host::CursorFromBios(0x07, 0x06, 3, 4).shape, CursorShape::kUnderline);
  EXPECT_EQ(host::CursorFromBios(0x07, 0x00, 3, 4).shape, CursorShape::kBlock);
  EXPECT_EQ(host::CursorFromBios(0x00, 0x20, 3, 4).shape, CursorShape::kHidden);
  EXPECT_EQ(host::CursorFromBios(0x20, 0x00, 3, 4).shape, CursorShape::kHidden);
  // Past the last column (after a full row of text) no cursor is shown.
  EXPECT_EQ(host::CursorFromBios(0x07, 0x06, 80, 23).shape, CursorShape::kHidden);

  ScreenRenderer r(ColourDepth::k16, host::CursorStyle::kDecscusr);
  std::vector<uint8_t> cells = BlankCells();
  std::string out = r.Render(cells.data(), false, Cursor(2, 3, CursorShape::kHidden));
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
  out = r.Render(cells.data(), false, Cursor(2, 3, CursorShape::kBlock));
  EXPECT_EQ(out, "\x1b[3;4H\x1b[?25h\x1b[1 q");
  out = r.Render(cells.data(), false, Cursor(2, 3, CursorShape::kUnderline));
  EXPECT_EQ(out, "\x1b[3 q");
  EXPECT_NE(r.Leave().find("\x1b[0 q"), std::string::npos);
}

TEST(ScreenText, RowsThatHoldTextBecomeLines) {
  std::vector<uint8_t> cells = BlankCells();
  EXPECT_EQ(host::ScreenTextLines(cells.data()), "");
  const std::string msg = "Improper configuration file:  C:\\ZQ5270.CFG";
  for (size_t i = 0; i < msg.size(); ++i) Put(cells, 0, int(i), uint8_t(msg[i]), 0x07);
  EXPECT_EQ(host::ScreenTextLines(cells.data()), msg + "\n");
  Put(cells, 2, 0, 0xC9, 0x07);  // a box corner, two rows down
  EXPECT_EQ(host::ScreenTextLines(cells.data()), msg + "\n\n\u2554\n");
}

}  // namespace
