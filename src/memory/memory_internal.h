// Helpers shared by the memory and configuration files; not for callers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zq::memory {

// Writes size bytes as the whole new content of the file at dosPath: into a temporary
// file beside it (same base name, extension "$$$"), flushed, then renamed over it, so
// the old content stays whole if anything fails. Returns 1 on success, 0 on failure
// (the temporary file is removed).
int ReplaceFile(const char* dosPath, const void* data, uint16_t size);

// dest (room for 80) = path with its extension replaced by ext (".SAV").
void WithExtension(char* dest, const char* path, const char* ext);
// dest (room for 80) = "T:\" and the file name of path.
void OnTempDrive(char* dest, const char* path);

// Keeps data in the file named by path, else under the same name on drive T:; writes
// the host path of the copy into where (room for 256, control characters shown as
// '?'). Returns 1, or 0 with where empty when neither could be written.
int KeepCopy(const char* path, const void* data, uint16_t size, char* where);

// Copies text into dest (room for size) with control characters (C0, DEL, C1) and broken
// UTF-8 replaced by '?', so outside names cannot reach a terminal raw.
void CopyPrintable(char* dest, size_t size, const char* text);

}  // namespace zq::memory
