// The keyboard bell, through the standard output.
#include "console/screen.h"
#include "pc/dos.h"

namespace zq {

void Beep() { pc::DosWriteStdout("\a", 1); }

}  // namespace zq
