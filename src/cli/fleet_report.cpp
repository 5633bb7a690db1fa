// What the links at once did: FILE saved once, a line per port or one JSON object.
#include <algorithm>
#include <cstring>
#include <set>

#include "cli/fleet.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/transfer.h"
#include "memory/memory_image.h"

namespace cli {

namespace {

std::string StampOf(const std::string& image) {
  if (image.size() != size_t(zq::IMAGE_SIZE)) return "";
  return image.substr(size_t(zq::HEADER_RECORD * 26 + 8), 16);
}

// The messages of every link, port by port, on standard error.
void TellMessages(const std::vector<FleetResult>& results) {
  for (const FleetResult& r : results) {
    if (!r.err.empty()) Note(r.err.substr(0, r.err.size() - (r.err.back() == '\n')));
  }
}

std::string PortsJson(const std::vector<FleetResult>& results, bool withOutput) {
  std::vector<std::string> items;
  for (const FleetResult& r : results) {
    JsonFields f = {{"port", JsonString(r.value)},
                    {"shown", JsonString(r.shown)},
                    {"done", JsonBool(r.status == 0)},
                    {"status", std::to_string(r.status)},
                    {"outcome", JsonString(r.outcome)}};
    if (withOutput) f.push_back({"output", JsonString(r.out)});
    items.push_back(JsonObject(f));
  }
  return JsonArray(items);
}

}  // namespace

int FinishSendAtOnce(const std::vector<FleetResult>& results, const MemoryFile& file, bool version,
                     bool update, bool json) {
  const FleetResult* chosen = nullptr;
  size_t done = 0;
  std::set<std::string> stamps;
  for (const FleetResult& r : results) {
    if (r.status == 0) {
      ++done;
      if (r.imageChanged) stamps.insert(StampOf(r.image));
    }
    if (!r.imageChanged || r.image.size() != size_t(zq::IMAGE_SIZE)) continue;
    if (!chosen || (chosen->status != 0 && r.status == 0)) chosen = &r;
  }
  TellMessages(results);
  bool saved = true;
  if (chosen && !version) {
    std::memcpy(zq::ImageBytes(), chosen->image.data(), chosen->image.size());
    zq::ImageChanged = 1;
    saved = SaveQuietly(file);
  }
  // Radios that had it already hold FILE's own stamp.
  std::string stamp = chosen ? StampOf(chosen->image) : std::string(zq::Header().Label, 16);
  if (stamps.size() > 1) {
    Note(std::string(kProgramName) +
         ": the radios took different stamps (one's clock second ran out before its "
         "stamp was made): an update of " +
         file.shown + " sends everything to the radios without " + stamp);
  }
  // An update that found nothing to send to one radio and wrote another leaves the first
  // with FILE's old stamp: it holds the memory, but is no longer known to.
  bool unstamped = false;
  for (const FleetResult& r : results) {
    unstamped = unstamped || (chosen && r.status == 0 && !r.imageChanged);
  }
  if (update && unstamped && !version) {
    Note(std::string(kProgramName) +
         ": the radios that had the memory already keep its old stamp, so the next update "
         "of " +
         file.shown + " writes them whole again");
  }
  if (json) {
    WriteOut(JsonDocument({{"file", JsonString(file.shown)},
                           {"command", JsonString(update ? "update" : "send")},
                           {"stamp", JsonString(stamp)},
                           {"radios", std::to_string(results.size())},
                           {"done", std::to_string(done)},
                           {"saved", JsonBool(saved && chosen && !version)},
                           {"ports", PortsJson(results, false)}}));
  } else {
    std::string report;
    for (const FleetResult& r : results) {
      bool other = r.status == 0 && r.imageChanged && StampOf(r.image) != stamp;
      report += r.shown + ": " + r.outcome +
                (other ? ", stamped " + StampOf(r.image) + " (not the file's)" : "") + "\n";
    }
    report += std::to_string(done) + " of " + std::to_string(results.size()) + " radios hold " +
              file.shown + (done ? ", stamped " + stamp : "") +
              (chosen && !version && saved ? "; " + file.shown + " saved once" : "") + "\n";
    WriteOut(report);
  }
  return done == results.size() && saved ? 0 : 1;
}

int FinishVerifyAtOnce(const std::vector<FleetResult>& results, const MemoryFile& file, bool json) {
  int worst = 0;
  for (const FleetResult& r : results) worst = std::max(worst, r.status);
  TellMessages(results);
  if (json) {
    WriteOut(JsonDocument({{"file", JsonString(file.shown)},
                           {"command", JsonString("verify")},
                           {"radios", std::to_string(results.size())},
                           {"ports", PortsJson(results, true)}}));
    return worst;
  }
  std::string report;
  for (const FleetResult& r : results) {
    report += r.shown + ": " + r.outcome + "\n";
    if (r.status == 1) {
      size_t start = 0;
      while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        if (end == std::string::npos) end = r.out.size();
        report += "  " + r.out.substr(start, end - start) + "\n";
        start = end + 1;
      }
    }
  }
  WriteOut(report);
  return worst;
}

}  // namespace cli
