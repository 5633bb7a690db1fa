/*
 * Calls the reset functions of the console, memory, radio, file and main screen modules in one
 * place, so that no state of one run reaches the next.
 */
#include "mainscreen/reset.h"

#include "console/screen.h"
#include "console/tones.h"
#include "console/windows.h"
#include "files/catalogue.h"
#include "files/listing.h"
#include "mainscreen/command_bar.h"
#include "mainscreen/main_loop.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "radio/link.h"
#include "radio/serial_port.h"
#include "radio/transfers.h"

namespace zq {

void ResetSystem() {
  ResetScreenState();
  ResetWindows();
  ResetTones();
  ResetCommandBar();
  ResetConfig();
  ResetImage();
  // Left set, this flag would make the next run take its memory as changed.
  ImageChanged = 0;
  ResetKeptCopies();
  ResetImageFiles();
  ResetSerialDriver();
  ResetLink();
  ResetTransfers();
  ResetFileCatalogue();
  ResetListing();
  ResetMainLoop();
  ResetProgramMain();
}

}  // namespace zq
