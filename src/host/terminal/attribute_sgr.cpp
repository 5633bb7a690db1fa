#include "host/terminal/attribute_sgr.h"

namespace host {

namespace {
struct Rgb {
  int r, g, b;
};
// The PC's text palette (brown has its reduced green).
constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};
// PC colour order (blue first) to ANSI order (red first).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Rgb Xterm256Rgb(int index) {
  if (index >= 232) {
    int v = 8 + 10 * (index - 232);
    return {v, v, v};
  }
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  int i = index - 16;
  return {kLevels[i / 36], kLevels[(i / 6) % 6], kLevels[i % 6]};
}

void Add(std::string& out, const std::string& param) {
  if (!out.empty()) out += ';';
  out += param;
}

std::string Colour(uint8_t c, bool background, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrue: {
      const Rgb& rgb = kPalette[c & 15];
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(rgb.r) + ";" +
             std::to_string(rgb.g) + ";" + std::to_string(rgb.b);
    }
    case ColourDepth::k256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(Xterm256Of(c));
    case ColourDepth::k16:
    default:
      if (c >= 8) return std::to_string((background ? 100 : 90) + kAnsi[c & 7]);
      return std::to_string((background ? 40 : 30) + kAnsi[c & 7]);
  }
}
}  // namespace

int Xterm256Of(uint8_t pcColour) {
  const Rgb& want = kPalette[pcColour & 15];
  int best = 16, bestDist = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    Rgb c = Xterm256Rgb(i);
    int d = (c.r - want.r) * (c.r - want.r) + (c.g - want.g) * (c.g - want.g) +
            (c.b - want.b) * (c.b - want.b);
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

uint8_t MonochromeAttributeOf(uint8_t attr) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 7, blink = attr & 0x80;
  if (bg == 0 || bg == 1) {
    bg = 0;
  } else if (bg == 5) {
    bg = 0;
    fg = fg == 15 ? 7 : 15;
  } else {
    bg = 7;
  }
  if (fg >= 9) {
    fg = 15;
  } else if (fg >= 1) {
    fg = 7;
  }
  if (fg == bg) fg = fg == 0 ? 7 : 0;
  return uint8_t(blink | bg << 4 | fg);
}

Rendition RenditionOf(uint8_t attr, bool mono) {
  Rendition r;
  r.mono = mono;
  r.blink = attr & 0x80;
  uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 7;
  if (!mono) {
    r.fg = fg;
    r.bg = bg;
    return r;
  }
  // The monochrome adapter: background 7 with a black foreground is reverse video, a
  // foreground of 1 on black is underlined, black on black is not shown at all.
  r.bold = fg & 8;
  if ((fg & 7) == 0 && bg == 0) {
    r.invisible = true;
  } else if (bg != 0 && (fg & 7) == 0) {
    r.reverse = true;
  } else if (bg == 7) {
    r.reverse = true;
  } else if ((fg & 7) == 1 && bg == 0) {
    r.underline = true;
  }
  // Terminals show intensity inside reverse video at most as bold letters (xterm shows
  // no faint at all), too little for the bar that marks the chosen entry among plain
  // bars: the file list is 70 with its highlight and frame 7F. So only an intense bar is
  // drawn reversed, a plain one as bright text. Underline stays the adapter's own
  // underline attribute: as a mark of intensity it would run along frames and panels.
  if (r.reverse && !r.bold) {
    r.reverse = false;
    r.bold = true;
  }
  if (!r.bold && !r.underline && !r.invisible) r.faint = true;
  return r;
}

Rendition ShadesOf(uint8_t attr) {
  Rendition r;
  r.blink = attr & 0x80;
  uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 7;
  r.bg = bg == 0 ? 0 : 7;
  if ((fg & 7) == 0) {
    r.fg = r.bg == 0 ? 0 : fg;  // black on black is not shown, bright or not
  } else {
    r.fg = fg < 8 ? 7 : 15;
  }
  return r;
}

std::string SgrChange(const Rendition& from, bool fromValid, const Rendition& to,
                      ColourDepth depth) {
  std::string out;
  bool reset = !fromValid || from.mono != to.mono;
  if (to.mono) {
    if (!reset && ((from.bold && !to.bold) || (from.faint && !to.faint) ||
                   (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                   (from.invisible && !to.invisible) || (from.blink && !to.blink))) {
      reset = true;
    }
    if (reset) Add(out, "0");
    auto on = [&](bool was, bool now, const char* p) {
      if (now && (reset || !was)) Add(out, p);
    };
    on(from.bold, to.bold, "1");
    on(from.faint, to.faint, "2");
    on(from.underline, to.underline, "4");
    on(from.blink, to.blink, "5");
    on(from.reverse, to.reverse, "7");
    on(from.invisible, to.invisible, "8");
    return out;
  }
  if (reset) Add(out, "0");
  if (reset ? to.blink : from.blink != to.blink) Add(out, to.blink ? "5" : "25");
  // A terminal that shows the bright colours as bold (the Linux console) keeps the bold
  // after a plain colour: it must be turned off in so many words.
  if (!reset && depth == ColourDepth::k16 && from.fg >= 8 && to.fg < 8) Add(out, "22");
  if (reset || from.fg != to.fg) Add(out, Colour(to.fg, false, depth));
  if (reset || from.bg != to.bg) Add(out, Colour(to.bg, true, depth));
  return out;
}

}  // namespace host
