#include "host/terminal/screen_renderer.h"

#include <cstring>

#include "pc/cp437.h"

namespace host {

CursorState CursorFromBios(uint8_t typeLow, uint8_t typeHigh, uint8_t column, uint8_t row) {
  CursorState c;
  c.row = row;
  c.column = column;
  // Scan lines run 0..31; bit 5 of the start line turns the cursor off. Which byte holds
  // the start line does not matter for the shape: the start is the lower line.
  if ((typeLow | typeHigh) & 0x20) {
    c.shape = CursorShape::kHidden;
  } else {
    uint8_t start = (typeLow & 0x1F) < (typeHigh & 0x1F) ? typeLow & 0x1F : typeHigh & 0x1F;
    c.shape = start <= 2 ? CursorShape::kBlock : CursorShape::kUnderline;
  }
  // A cursor beyond the screen (after text that filled a row) is not shown.
  if (row >= kScreenRows || column >= kScreenColumns) c.shape = CursorShape::kHidden;
  return c;
}

void ScreenRenderer::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  // One step right, as after a single skipped cell, needs no coordinates.
  if (row == row_ && column == column_ + 1) {
    out += "\x1b[C";
  } else if (column == 0 && row == 0) {
    out += "\x1b[H";
  } else if (column == 0) {
    out += "\x1b[" + std::to_string(row + 1) + "H";
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  row_ = row;
  column_ = column;
}

void ScreenRenderer::SetRendition(std::string& out, const Rendition& r) {
  if (renditionValid_ && r == rendition_) return;
  out += "\x1b[" + SgrChange(rendition_, renditionValid_, r, depth_) + "m";
  rendition_ = r;
  renditionValid_ = true;
}

void ScreenRenderer::SetShape(std::string& out, CursorShape shape) {
  bool wasHidden = shapeValid_ && shape_ == CursorShape::kHidden;
  if (shapeValid_ && shape == shape_) return;
  if (shape == CursorShape::kHidden) {
    out += "\x1b[?25l";
  } else {
    // Showing is sent only from hidden or unknown; a change between block and underline needs just
    // the shape.
    if (!shapeValid_ || wasHidden) out += "\x1b[?25h";
    if (style_ == CursorStyle::kDecscusr) {
      out += shape == CursorShape::kBlock ? "\x1b[1 q" : "\x1b[3 q";
      shapeChanged_ = true;
    } else if (style_ == CursorStyle::kLinux) {
      out += shape == CursorShape::kBlock ? "\x1b[?6c" : "\x1b[?2c";
      shapeChanged_ = true;
    }
  }
  shape_ = shape;
  shapeValid_ = true;
}

std::string ScreenRenderer::Render(const uint8_t* cells, bool mono, const CursorState& cursor) {
  std::string out;
  if (!valid_ || mono != shadowMono_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    renditionValid_ = false;
    row_ = 0;
    column_ = 0;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      int i = 2 * (row * kScreenColumns + column);
      uint8_t ch = cells[i], attr = cells[i + 1];
      bool changed = !valid_ || mono != shadowMono_ || shadow_[i] != ch || shadow_[i + 1] != attr;
      if (!changed) continue;
      MoveTo(out, row, column);
      uint8_t shown = mono ? MonochromeAttributeOf(attr) : attr;
      Rendition r = mono && monoShades_ ? ShadesOf(shown) : RenditionOf(shown, mono);
      // White on light grey (the chosen entry, and every field of /M's greys) would be
      // unreadable there.
      if (lightGreyNearWhite_ && depth_ == ColourDepth::k16 && !r.mono && r.bg == 7 && r.fg >= 9) {
        r.bg = 8;
      }
      SetRendition(out, r);
      if (r.invisible) {
        out += ' ';
      } else {
        pc::AppendCp437Utf8(out, ch);
      }
      shadow_[i] = ch;
      shadow_[i + 1] = attr;
      // After the last column the terminal's own position depends on its wrap rules.
      if (column + 1 < kScreenColumns) {
        column_ = column + 1;
      } else {
        row_ = column_ = -1;
      }
    }
  }
  valid_ = true;
  shadowMono_ = mono;
  if (cursor.shape != CursorShape::kHidden) MoveTo(out, cursor.row, cursor.column);
  SetShape(out, cursor.shape);
  return out;
}

std::string ScreenRenderer::Leave() const {
  std::string out = "\x1b[0m\x1b[?25h";
  // The shape is put back only if one was ever sent.
  if (shapeChanged_) {
    out +=
        style_ == CursorStyle::kLinux ? "\x1b[?0c" : "\x1b[" + std::to_string(restoreStyle_) + " q";
  }
  return out;
}

}  // namespace host
