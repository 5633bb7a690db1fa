/*
 * Idles until a key is there, then reads again after a zero, so that no scan code stays queued.
 */
#include "files/panel_key.h"

#include "pc/idle.h"
#include "pc/keyboard.h"

namespace zq {

PanelKey WaitPanelKey() {
  while (!pc::DosKeyAvailable()) pc::Idle(pc::Wait::Key);
  PanelKey key{pc::DosReadKey(), 0};
  if (key.ascii == 0) key.scan = pc::DosReadKey();
  return key;
}

}  // namespace zq
