// Brings a terminal in step with the PC's 80 x 25 text cells: writes only the cells that
// changed since the last frame, every character as its CP437 glyph in UTF-8, attributes
// as terminal renditions, then places and shapes the cursor. Pure: cells in, bytes out.
#pragma once
#include <cstdint>
#include <string>

#include "host/terminal/attribute_sgr.h"
#include "host/terminal/colour_depth.h"

namespace host {

constexpr int kScreenRows = 25, kScreenColumns = 80;

enum class CursorShape : uint8_t { kHidden, kUnderline, kBlock };

// How the terminal is told the cursor's shape.
enum class CursorStyle : uint8_t {
  kNone,      // it cannot be
  kDecscusr,  // CSI n SP q (xterm and its kin)
  kLinux,     // CSI ? n c (the Linux console)
};

struct CursorState {
  int row = 0, column = 0;  // 0-based, as the BIOS keeps them
  CursorShape shape = CursorShape::kUnderline;
};

// The cursor as the BIOS data area describes it: the cursor type word at 0040:0060 and
// the page 0 position at 0040:0050.
CursorState CursorFromBios(uint8_t typeLow, uint8_t typeHigh, uint8_t column, uint8_t row);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourDepth depth, CursorStyle style = CursorStyle::kDecscusr)
      : depth_(depth), style_(style) {}

  // Draw a monochrome screen in shades of grey rather than renditions (the Linux console,
  // which shows underline and faint as colours).
  void SetMonoShades(bool on) { monoShades_ = on; }
  // In 16 colours, a terminal whose light grey is next to its white (xterm, and most
  // but the Linux console): a bright letter on light grey gets a dark grey ground.
  void SetLightGreyNearWhite(bool on) { lightGreyNearWhite_ = on; }

  // Forget what the terminal shows: the next frame clears it and draws every cell.
  void Invalidate() {
    valid_ = false;
    renditionValid_ = false;
    shapeValid_ = false;
    row_ = column_ = -1;
  }

  // The bytes that show cells (80 x 25, character then attribute) with the cursor.
  std::string Render(const uint8_t* cells, bool mono, const CursorState& cursor);

  // The bytes that put the terminal's own cursor shape and rendition back.
  std::string Leave() const;
  // The cursor style (DECSCUSR number) the terminal had before: Leave puts it back
  // rather than the terminal's power-on style, which is not always the user's.
  void SetStyleToRestore(int decscusr) { restoreStyle_ = decscusr; }

 private:
  void MoveTo(std::string& out, int row, int column);
  void SetRendition(std::string& out, const Rendition& r);
  void SetShape(std::string& out, CursorShape shape);

  ColourDepth depth_;
  CursorStyle style_;
  bool monoShades_ = false;
  bool lightGreyNearWhite_ = false;
  bool valid_ = false;
  uint8_t shadow_[kScreenRows * kScreenColumns * 2] = {};
  bool shadowMono_ = false;
  // What the terminal is known to be at.
  int row_ = -1, column_ = -1;  // -1: unknown
  Rendition rendition_;
  bool renditionValid_ = false;
  CursorShape shape_ = CursorShape::kUnderline;
  bool shapeValid_ = false;
  bool shapeChanged_ = false;
  int restoreStyle_ = 0;
};

}  // namespace host
