// The three standard streams held open: a stream the program was started without would
// otherwise be the number of the next descriptor opened (the signal pipe, a file), and
// its reads and writes would go there.
#pragma once

namespace host {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call before anything
// else is opened.
void HoldStandardStreams();
// Whether the program was started with standard input closed.
bool StandardInputClosed();

}  // namespace host
