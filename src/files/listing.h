// The two-page printed listing of a memory file.
#pragma once
#include <cstdint>

namespace zq {

void PrintListing(const char* path, const char* name);
uint8_t InitPrinter();
int SendToPrinter(const char* text);
int SendLineEnd();

}  // namespace zq
