#include "host/trace/trace_line.h"

#include <cstdio>
#include <cstring>

namespace host {

namespace {
const char* DirectionOf(TraceKind kind) {
  return kind == TraceKind::Sent ? "PC->radio" : "radio->PC";
}
const char* NameOf(TraceKind kind) {
  switch (kind) {
    case TraceKind::Sent:
      return "sent";
    case TraceKind::Echo:
      return "echo";
    case TraceKind::Answer:
      return "answer";
  }
  return "";
}
}  // namespace

std::string FormatTraceLine(const TraceLine& line) {
  char head[64];
  // Padding the kind to six columns makes the bytes of "sent" and "answer" lines start in the same
  // column.
  std::snprintf(head, sizeof head, "%12.3f ms  %s  %-6s ", line.ms, DirectionOf(line.kind),
                NameOf(line.kind));
  std::string text = head;
  for (uint8_t b : line.bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b);
    text += hex;
  }
  return text + "\n";
}

bool ParseTraceLine(const std::string& text, TraceLine& line) {
  double ms;
  char direction[16], kind[16];
  int used = 0;
  // %n stores how far the scan got and is not counted in the result. A header fails at the number;
  // a closing line stops after "closed" with a count of 2.
  if (std::sscanf(text.c_str(), "%lf ms %15s %15s%n", &ms, direction, kind, &used) != 3) {
    return false;
  }
  TraceLine out;
  out.ms = ms;
  bool found = false;
  for (TraceKind k : {TraceKind::Sent, TraceKind::Echo, TraceKind::Answer}) {
    // A speed line gets this far, as "line" and "1200", and is refused because no kind has those
    // words.
    if (std::strcmp(kind, NameOf(k)) == 0 && std::strcmp(direction, DirectionOf(k)) == 0) {
      out.kind = k;
      found = true;
    }
  }
  if (!found) return false;
  const char* p = text.c_str() + used;
  for (;;) {
    unsigned value;
    int n = 0;
    // Takes up to two hex digits a time and ends at the end of the text or at the first thing that
    // is not hex.
    if (std::sscanf(p, " %2x%n", &value, &n) != 1) break;
    out.bytes.push_back(uint8_t(value));
    p += n;
  }
  line = out;
  return true;
}

std::string FormatTraceHeader(const std::string& when, const std::string& port,
                              const std::string& device, uint32_t baud, const std::string& format,
                              const std::string& lines, const std::string& program) {
  return "link " + when + " " + port + " " + device + " " + std::to_string(baud) + " baud " +
         format + " " + lines + " by " + program + "\n";
}

std::string FormatTraceSpeed(double ms, uint32_t baud, const std::string& format) {
  char text[64];
  std::snprintf(text, sizeof text, "%12.3f ms  line %u baud %s\n", ms, unsigned(baud),
                format.c_str());
  return text;
}

std::string FormatTraceRefused(const std::string& when, const std::string& port,
                               const std::string& device, const std::string& why) {
  return "link " + when + " " + port + " " + device + " refused: " + why + "\n";
}

std::string FormatTraceClosed(double ms, const std::string& summary) {
  char text[48];
  std::snprintf(text, sizeof text, "%12.3f ms  closed", ms);
  return text + (summary.empty() ? "" : ": " + summary) + "\n";
}

std::string FormatTraceOutcome(const std::string& outcome) { return "outcome: " + outcome + "\n"; }

}  // namespace host
