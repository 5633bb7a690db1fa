/*
 * Builds the listing's lines as fixed-width text, without line ends, for PrintListing to send one
 * by one. Labels have no terminator, so the precision of 16 in their formats is what stops the
 * read. Headings and bank lines are laid out to end at column 78.
 */
#include "files/listing_lines.h"

#include <cstdio>
#include <cstring>

namespace zq {

const char kListingColumnHeader[] = "Bank     Channel    Frequency   Label             Status";

void FormatHeadingLine1(char* line, const char* name, int page) {
  std::snprintf(line, kListingLineSize, "File:  %-8.8s%52sPage %d of 2", name, "", page);
}

void FormatHeadingLine2(char* line, const char* stamp, const char* date) {
  std::snprintf(line, kListingLineSize, "ID:    %-49.16sListed:  %s", stamp, date);
}

void FormatBankLine(char* line, int bank, const MemoryRecord& bankRecord) {
  // The tenth bank prints as 0.
  std::snprintf(line, kListingLineSize, "%3d%75.16s", (bank + 1) % 10, bankRecord.Label);
}

// Each piece is appended at n, and every alternative has the same width, so later columns stay
// aligned.
void FormatChannelLine(char* line, int channel, bool priority, const MemoryRecord& record) {
  size_t n =
      size_t(std::snprintf(line, kListingLineSize, "%10c %2d", priority ? 'P' : ' ', channel + 1));
  if (record.Flags & FLAG_HAS_FREQ) {
    int32_t freq = GetFreq(record);
    // 1465200 prints as 146.5200, in 15 places like the dashes below.
    n += size_t(std::snprintf(line + n, kListingLineSize - n, "%10ld.%04ld", long(freq / 10000),
                              long(freq % 10000)));
  } else {
    n += size_t(std::snprintf(line + n, kListingLineSize - n, "%15s", "--------"));
  }
  n += size_t(std::snprintf(line + n, kListingLineSize - n, "%20.16s", record.Label));
  n += size_t(std::snprintf(line + n, kListingLineSize - n, "%s",
                            (record.Flags & FLAG_LOCKOUT) ? "  L/O " : "      "));
  std::snprintf(line + n, kListingLineSize - n, "%s",
                (record.Flags & FLAG_SECURE) ? "SECURE" : "      ");
}

}  // namespace zq
