// What replaced a version: a note kept beside it in the memory's history folder.
//
// Format: the file ID.TXT beside ID.DAT, one line of printable UTF-8 of at most
// kVersionNoteSize bytes, ended by a line feed, naming the command whose save replaced
// the content the version holds ("set 24,25 --lockout yes", "F3 receive", "F6 delete").
// A version without one (kept by an earlier release, or where the note could not be
// written) simply has no description. Like the versions, a note is written, read and
// removed only as a regular file, never through a link or a FIFO.
#pragma once
#include <cstddef>
#include <string>

namespace host {

constexpr size_t kVersionNoteSize = 200;

// Writes the note of version id into the open history folder (replacing a note of a
// regular file there); false when it could not.
bool WriteVersionNote(int folder, const std::string& id, const std::string& text);
// The note of version id, or "" when it has none.
std::string ReadVersionNote(int folder, const std::string& id);
// Removes the note of version id, if it has one that is a regular file.
void RemoveVersionNote(int folder, const std::string& id);

// text as a note holds it: control characters and broken UTF-8 as '?', one line, cut to
// kVersionNoteSize bytes on a character's boundary.
std::string VersionNoteText(const std::string& text);

}  // namespace host
