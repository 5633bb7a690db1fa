// Helpers shared by the memory and configuration files; not for callers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zq::memory {

// Writes size bytes as the whole new content of the file at dosPath: into a scratch
// file beside it (same base name, extension "$$$", or "$01".."$99" when that name is
// taken: a file of that name is never touched), flushed, then renamed over it, so the
// old content stays whole if anything fails. Where no scratch file may be made, an
// existing file is written in place once its old content is kept (the history, else a
// copy NAME.OLD). Returns 1 on success, 0 on failure (the scratch file is removed).
int ReplaceFile(const char* dosPath, const void* data, uint16_t size);

// Creates a file no one has yet: path itself, else path with its extension's first
// character and 01..99 (FIELD.SAV, FIELD.S01, FIELD.S02, ...). dest (room for 80) gets
// the name used. Returns the handle, or -error (-DOSERR_FILE_EXISTS when all are taken).
int CreateNumbered(char* dest, const char* path);

// dest (room for 80) = path with its extension replaced by ext (".SAV").
void WithExtension(char* dest, const char* path, const char* ext);
// dest (room for 80) = "T:\" and the file name of path.
void OnTempDrive(char* dest, const char* path);

// Keeps data in a new file named by path (numbered as CreateNumbered does, so no copy
// ever replaces another), else the same on drive T:; writes the host path of the copy
// into where (room for 256, control characters shown as '?'). Returns 1, or 0 with
// where empty when neither could be written.
int KeepCopy(const char* path, const void* data, uint16_t size, char* where);

// What the memory file at path holds now, as this program knows it: the image (exists)
// or no file. Noted at every load and save; forgotten when the image is reset.
void NoteImageOnDisk(const char* path, bool exists);
void ForgetImageOnDisk();
// Before a save over path: whether the file holds something other than was noted (another
// program changed it).
bool FileChangedBehind(const char* path);
// After that save: path joins ChangedBehind, with where the DOS layer says the content
// it replaced was kept.
void NoteChangedBehind(const char* path);

// Copies text into dest (room for size) with control characters (C0, DEL, C1) and broken
// UTF-8 replaced by '?', so outside names cannot reach a terminal raw.
void CopyPrintable(char* dest, size_t size, const char* text);

}  // namespace zq::memory
