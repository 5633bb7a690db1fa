// DOS 8.3 names and the mapping of DOS paths onto the host's directories.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/dos_internal.h"

namespace pc {

namespace {
// Dots, blanks, separators and the wildcards '*' and '?' are not in the set, so a search pattern
// with wildcards does not pass as a file name.
bool ValidNameChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  return c >= 128 || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// DOS folds the letters a to z only.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}
}  // namespace

std::string DosTextToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      AppendCp437Utf8(out, static_cast<unsigned char>(c));
    }
  }
  return out;
}

// upperDosName is written only on success. The entries "." and ".." and names such as ".profile"
// fail because nothing stands before their first dot.
bool DosNameOfHostName(const std::string& hostName, std::string& upperDosName) {
  std::string dos;
  for (size_t i = 0; i < hostName.size();) {
    char32_t cp;
    size_t length;
    if (!DecodeUtf8(hostName, i, cp, length)) return false;
    if (cp < 0x80) {
      dos += char(cp);
    } else {
      int code = UnicodeToCp437Code(cp);
      if (code < 0x80) return false;  // not in the code page, or one of its symbols
      dos += char(code);
    }
    // Steps over the whole UTF-8 sequence. A two-byte letter becomes one DOS byte, so the limits
    // of 8 and 3 count characters, not host bytes.
    i += length;
  }
  if (!IsValidDosName(dos)) return false;
  upperDosName = Upper(dos);
  return true;
}

// The one state behind the drives, built at first use. Until directories are set they are empty,
// and SplitDosPath refuses every drive.
DriveState& Drives() {
  static DriveState d;
  return d;
}

bool IsValidDosName(const std::string& name) {
  // Splits at the first dot, so a second one lands in the extension: "A.B.C" gives "B.C", short
  // enough but refused for its dot.
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (unsigned char c : base)
    if (!ValidNameChar(c)) return false;
  for (unsigned char c : ext)
    if (!ValidNameChar(c)) return false;
  return true;
}

// A null path counts as empty, and a path without a drive letter means C:. The name is not
// validated, because DosFindFirst passes patterns through here; ResolveDosPath does that check
// itself.
int SplitDosPath(const char* path, std::string& directory, std::string& name) {
  std::string p = path ? path : "";
  char drive = 'C';
  if (p.size() >= 2 && p[1] == ':') {
    drive = char(std::toupper(static_cast<unsigned char>(p[0])));
    p = p.substr(2);
  }
  if (drive == 'C') {
    directory = Drives().dataDir;
  } else if (drive == 'T') {
    directory = Drives().tempDir;
  } else if (drive == 'A') {
    directory = Drives().attachedDir;
  } else {
    return -DOSERR_PATH_NOT_FOUND;
  }
  if (directory.empty()) return -DOSERR_PATH_NOT_FOUND;
  // Drops one leading separator, so "C:\A.TXT" and "C:A.TXT" both give "A.TXT".
  if (!p.empty() && (p[0] == '\\' || p[0] == '/')) p = p.substr(1);
  // Only the root of each drive exists.
  if (p.find('\\') != std::string::npos || p.find('/') != std::string::npos) {
    return -DOSERR_PATH_NOT_FOUND;
  }
  name = Upper(p);
  return 0;
}

bool PreferredSpelling(const std::string& hostName, const std::string& upperDosName) {
  return hostName == DosTextToUtf8(upperDosName);
}

namespace {
uint64_t listings = 0;
}  // namespace

uint64_t FolderListings() { return listings; }
void CountFolderListing() { ++listings; }

std::string FindHostEntry(const std::string& directory, const std::string& dosName) {
  // The preferred spelling wins over any other, so when it is there (as for every file
  // the program made) the folder need not be listed at all.
  std::string preferred = DosTextToUtf8(dosName), upper;
  struct stat st;
  if (DosNameOfHostName(preferred, upper) && upper == dosName &&
      ::lstat((directory + "/" + preferred).c_str(), &st) == 0) {
    return preferred;
  }
  CountFolderListing();
  DIR* dir = opendir(directory.c_str());
  if (!dir) return "";
  std::string found;
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name, upper;
    if (!DosNameOfHostName(n, upper) || upper != dosName) continue;
    if (found.empty() || PreferredSpelling(n, dosName)) found = n;
  }
  closedir(dir);
  return found;
}

int ResolveDosPath(const char* path, bool forCreate, std::string& hostPath) {
  if (ScratchHostPath(path, hostPath)) return 0;
  std::string directory, name;
  if (int r = SplitDosPath(path, directory, name); r < 0) return r;
  if (!IsValidDosName(name)) return -DOSERR_FILE_NOT_FOUND;
  if (IsAttachedFile(path, name)) {
    struct stat st;
    if (!forCreate && ::lstat(Drives().attachedPath.c_str(), &st) != 0) {
      return -DOSERR_FILE_NOT_FOUND;
    }
    hostPath = Drives().attachedPath;
    return 0;
  }
  std::string entry = FindHostEntry(directory, name);
  if (entry.empty()) {
    if (!forCreate) return -DOSERR_FILE_NOT_FOUND;
    entry = DosTextToUtf8(name);  // files the program creates get upper-case names
  }
  hostPath = directory + "/" + entry;
  return 0;
}

std::string DosHostPath(const char* dosPath) {
  std::string hostPath;
  // Resolves as for creating, so a file that does not exist yet still has a path; an invalid one
  // gives "".
  if (ResolveDosPath(dosPath, true, hostPath) < 0) return "";
  return hostPath;
}

bool MatchDosPattern(const std::string& pattern, const std::string& name) {
  // Expand both to 11-character FCB form, '*' filling with '?'.
  auto expand = [](const std::string& s) {
    // Blanks pad both parts: "AB.C" becomes "AB", six blanks, "C" and two blanks.
    std::string out(11, ' ');
    size_t dot = s.find('.');
    std::string base = s.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : s.substr(dot + 1);
    auto fill = [&](const std::string& part, size_t at, size_t width) {
      for (size_t i = 0, j = 0; j < width; ++i) {
        if (i >= part.size()) break;
        if (part[i] == '*') {
          while (j < width) out[at + j++] = '?';
          // Whatever follows '*' in the same part is ignored, so "A*B" works like "A*".
          break;
        }
        out[at + j++] = part[i];
      }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
  };
  std::string p = expand(Upper(pattern)), n = expand(Upper(name));
  for (size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace pc
