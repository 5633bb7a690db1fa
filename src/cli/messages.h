// What the companion writes: results to standard output, messages to standard error in
// the form "zq5270-cli: WHAT: why".
#pragma once
#include <string>

namespace cli {

constexpr char kProgramName[] = "zq5270-cli";

// Where results and messages go (standard output and error unless told).
void SetOutputs(int outFd, int errFd);
int OutputFd();
int ErrorFd();

// text with control characters and broken UTF-8 shown as '?', so names and labels from
// outside cannot reach a terminal raw.
std::string Printable(const std::string& text);

// "zq5270-cli: what: why" on standard error.
void Complain(const std::string& what, const std::string& why);
// A line on standard error as it is (it ends in a newline here).
void Note(const std::string& line);

// Writes text to standard output; a Failure when it cannot be written (a reader that
// went away ends the work quietly).
void WriteOut(const std::string& text);

}  // namespace cli
