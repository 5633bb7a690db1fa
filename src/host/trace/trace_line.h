// One line of the line trace. The file is plain text: a header line for every link,
// then one line per request, answer or packet:
//
//   link 2026-12-24 01:31:33 COM1 /dev/ttyUSB0 1200 baud 8N1 DTR+RTS by zq5270-cli 1.0
//       12.345 ms  PC->radio  sent    DD 01 EE
//       13.020 ms  radio->PC  echo    DD 01 EE
//       41.871 ms  radio->PC  answer  11 24 65 ...
//      980.002 ms  closed: 111 records read
//   outcome: receive done, 111 records
//   link 2026-12-24 01:32:10 COM1 /dev/ttyUSB0 refused: in use by zq5270-cli (pid 4242)
//
// Times count from the opening of the link. The closing line says what the bytes show
// (records read and written, and what went wrong last); the companion adds what its
// transfer made of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class TraceKind { Sent, Echo, Answer };

struct TraceLine {
  double ms = 0;
  TraceKind kind = TraceKind::Sent;
  std::vector<uint8_t> bytes;
};

std::string FormatTraceLine(const TraceLine& line);
// False for a line of another form (a header, a closing line).
bool ParseTraceLine(const std::string& text, TraceLine& line);
// "link DATE TIME PORT DEVICE BAUD baud FORMAT LINES by PROGRAM VERSION"; lines is
// "DTR+RTS" (raised), "DTR", "RTS" or "no DTR/RTS".
std::string FormatTraceHeader(const std::string& when, const std::string& port,
                              const std::string& device, uint32_t baud, const std::string& format,
                              const std::string& lines, const std::string& program);
// The program set another line speed or format while the link was open.
std::string FormatTraceSpeed(double ms, uint32_t baud, const std::string& format);
// "closed: SUMMARY" ("closed" alone for a link that carried nothing).
std::string FormatTraceClosed(double ms, const std::string& summary);
// "outcome: TEXT".
std::string FormatTraceOutcome(const std::string& outcome);
// A link whose port could not be taken: "link DATE TIME PORT DEVICE refused: WHY".
std::string FormatTraceRefused(const std::string& when, const std::string& port,
                               const std::string& device, const std::string& why);

}  // namespace host
