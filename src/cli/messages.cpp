/*
 * Writes results and messages to two descriptors that are shared by the whole process and can be
 * redirected. A failed result write throws, while a failed message write is ignored.
 */
#include "cli/messages.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/subcommand.h"
#include "host/printer/printer_status.h"
#include "memory/memory_internal.h"

namespace cli {

namespace {
int outFd = 1, errFd = 2;
}  // namespace

void SetOutputs(int out, int err) {
  outFd = out;
  errFd = err;
}

int OutputFd() { return outFd; }
int ErrorFd() { return errFd; }

std::string Printable(const std::string& text) {
  // The text is handed over without a length, so anything after an embedded zero byte is dropped.
  std::vector<char> out(text.size() + 1);
  zq::memory::CopyPrintable(out.data(), out.size(), text.c_str());
  return out.data();
}

void Complain(const std::string& what, const std::string& why) {
  Note(std::string(kProgramName) + ": " + what + ": " + why);
}

void Note(const std::string& line) {
  std::string text = line + "\n";
  host::WriteAllBytes(errFd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WriteOut(const std::string& text) {
  // Cleared so that a failure which sets no errno is reported as EIO and not as some earlier
  // error.
  errno = 0;
  if (host::WriteAllBytes(outFd, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return;
  int error = errno ? errno : EIO;
  throw Failure{"standard output", error == EPIPE ? "" : std::strerror(error)};
}

}  // namespace cli
