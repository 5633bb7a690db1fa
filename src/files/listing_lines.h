// The lines of the printed listing, each formatted into a line buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "memory/memory_image.h"

namespace zq {

constexpr size_t kListingLineSize = 160;

void FormatHeadingLine1(char* line, const char* name, int page);
void FormatHeadingLine2(char* line, const char* stamp, const char* date);
void FormatBankLine(char* line, int bank, const MemoryRecord& bankRecord);
void FormatChannelLine(char* line, int channel, bool priority, const MemoryRecord& record);

extern const char kListingColumnHeader[];

}  // namespace zq
