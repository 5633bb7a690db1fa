// The careful read of receive --verify and verify on the link, with progress and the
// words for what it found.
#include <string>

#include "cli/messages.h"
#include "cli/transfer.h"
#include "cli/transfer_progress.h"
#include "host/trace/traced_serial.h"
#include "memory/memory_image.h"
#include "pc/idle.h"
#include "radio/agreed_read.h"
#include "radio/link.h"
#include "radio/read_back.h"

namespace cli {

namespace {
// "Bank 1 channel 3, Header, ..." for the records that never read the same twice.
std::string UnagreedNames() {
  std::string names;
  int shown = 0;
  for (int index = 0; index < zq::RECORD_COUNT; ++index) {
    if (!zq::Unagreed[index]) continue;
    if (++shown > 10) {
      names += " and " + std::to_string(zq::UnagreedCount - 10) + " more";
      break;
    }
    char name[48];
    zq::DescribeRecord(index, name, sizeof name);
    names += (shown > 1 ? ", " : "") + std::string(name);
  }
  return names;
}
}  // namespace

bool ReadAgreedRecords(TransferHost& progress, int key, const Port& port,
                       const std::string& afterFail, const uint8_t* which) {
  int count = 0;
  for (int index = 0; index < zq::RECORD_COUNT; ++index) count += !which || which[index];
  progress.Stage(which                ? "Reading again"
                 : key == KEY_RECEIVE ? "Receiving"
                                      : "Reading",
                 BarKind::Emptying, count);
  int ok = 0;
  try {
    ok = zq::ReadAgreedOf(key, which);
  } catch (const pc::TerminationRequest&) {
    progress.Done();
    if (zq::LinkOpen) zq::AbortLink();
    host::TraceOutcome("read twice interrupted");
    Complain(port.shown, "interrupted; the port is given back");
    Note("  " + afterFail);
    throw;
  }
  if (ok) progress.Complete();
  progress.Done();
  TraceTransfer(
      "read twice", ok,
      std::to_string(zq::AgreedCount) + " records agreed, " + std::to_string(zq::ExtraReads) +
          " read(s) repeated" +
          (zq::UnagreedCount ? ", " + std::to_string(zq::UnagreedCount) + " never read alike"
                             : ""));
  if (zq::UnagreedCount > 0) {
    LinkOutcome = "failed: the line is noisy (" + std::to_string(zq::UnagreedCount) +
                  " record(s) never read alike)";
    Complain(port.shown, "the line is noisy: " + std::to_string(zq::UnagreedCount) +
                             " record(s) read differently each of " +
                             std::to_string(zq::AGREE_MAX_READS) + " times: " + UnagreedNames());
    Note(
        "  nothing read can be trusted: check the cable (a shorter or shielded one, seated "
        "well) or try a lower speed with --baud; " +
        afterFail);
    return false;
  }
  if (!ok) {
    FailLink(port);
    Note("  " + afterFail);
    return false;
  }
  if (zq::ExtraReads > 0) {
    Note(std::string(kProgramName) + ": " + port.shown +
         ": the line is noisy: " + std::to_string(zq::ExtraReads) +
         " read(s) were repeated until two reads of each record agreed");
  }
  return true;
}

}  // namespace cli
