// The F1 panel: serial port, "Unlock keyboard" and "LF insert" in PortFlags.
#include "files/settings_panel.h"

#include "console/screen.h"
#include "console/windows.h"
#include "files/panel_key.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "pc/scan_codes.h"

namespace zq {

namespace {
// The order is that of the row numbers in DrawSetting and ChangeSetting.
const char* const kCaptions[3] = {"Serial port:", "Unlock keyboard:", "LF insert:"};

// Both texts are six characters wide, like the port names, so a new value covers the old one.
const char* YesNo(bool on) { return on ? " YES  " : " NO   "; }
}  // namespace

// Reads the value afresh from Config, so a call after ChangeSetting shows the result; selected
// affects only the colours.
void DrawSetting(int row, int selected) {
  if (selected) {
    SetColours(15, 0);
  } else {
    SetColours(15, 3);
  }
  MoveInWindow(int16_t(row + 2), 20);
  const uint8_t flags = Config.PortFlags;
  switch (row) {
    case 0:
      ScreenPrintf("%s", (flags & PORT_MASK) != 0 ? " COM2 " : " COM1 ");
      break;
    case 1:
      ScreenPrintf("%s", YesNo(flags & CFG_UNLOCK_KEYBOARD));
      break;
    case 2:
      ScreenPrintf("%s", YesNo(flags & CFG_LF_INSERT));
      break;
    default:
      break;
  }
}

// The step's direction matters only for the port; the two switches flip either way.
void ChangeSetting(int row, int step) {
  uint8_t& flags = Config.PortFlags;
  switch (row) {
    case 0: {
      int port = (flags & PORT_MASK) + step;
      // The port does not wrap: left on COM1 gives -1 and right on COM2 gives 2, and both leave
      // the flags and ConfigChanged alone.
      if (port == 0 || port == 1) {
        flags = uint8_t((flags & ~PORT_MASK) | port);
        ConfigChanged = 1;
      }
      break;
    }
    case 1:
      flags ^= CFG_UNLOCK_KEYBOARD;
      ConfigChanged = 1;
      break;
    case 2:
      flags ^= CFG_LF_INSERT;
      ConfigChanged = 1;
      break;
    default:
      break;
  }
}

// Changes go straight into Config as keys are pressed, so Esc closes the panel just as Enter and
// F1 do and takes nothing back.
void SettingsPanel() {
  MoveCursor(24, 1);
  SetColours(15, 0);
  ScreenPrintf("%80s", "");
  SetColours(15, 3);
  OpenWindow(20, 27, 24, 53);
  for (int r = 0; r < 3; ++r) {
    MoveInWindow(int16_t(r + 2), 3);
    ScreenPrintf("%s", kCaptions[r]);
  }
  int row = 0;
  for (int r = 0; r < 3; ++r) DrawSetting(r, r == row);

  for (bool done = false; !done;) {
    PanelKey key = WaitPanelKey();
    if (key.ascii != 0) {
      if (key.ascii == 13 || key.ascii == 27) {
        done = true;
      } else {
        Beep();
      }
      // An ordinary key has no scan code to look up.
      continue;
    }
    switch (key.scan) {
      case pc::SCAN_F1:
        done = true;
        break;
      case pc::SCAN_UP:
        if (row > 0) {
          // The old row loses its highlight before row changes, as DrawSetting needs the old
          // number.
          DrawSetting(row, 0);
          DrawSetting(--row, 1);
        }
        break;
      case pc::SCAN_DOWN:
        if (row < 2) {
          DrawSetting(row, 0);
          DrawSetting(++row, 1);
        }
        break;
      case pc::SCAN_LEFT:
        ChangeSetting(row, -1);
        DrawSetting(row, 1);
        break;
      case pc::SCAN_RIGHT:
        ChangeSetting(row, +1);
        DrawSetting(row, 1);
        break;
      default:
        Beep();
        break;
    }
  }
  CloseWindow();
  // Redrawn after the window closes, since the panel blanked row 24 and its window reached down to
  // it.
  ShowCommandBar(1);
}

}  // namespace zq
