// Placeholders until the real bindings land; each is removed as it is written.
#include "host/printer.h"

namespace host {
}  // namespace host
