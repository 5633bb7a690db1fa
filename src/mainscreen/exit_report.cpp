// What the exit sequence writes on standard error when something could not be saved.
#include <string>

#include "mainscreen/main_loop.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"

namespace zq {

namespace {

// Names come from outside (typed, or the host's directories): only printable text
// reaches the terminal. Well-formed UTF-8 passes, except the C1 controls; any other
// byte outside ASCII's printable range shows as '?'.
std::string Printable(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      s += char(c);
      ++i;
      continue;
    }
    int extra = c >= 0xC2 && c <= 0xDF   ? 1
                : c >= 0xE0 && c <= 0xEF ? 2
                : c >= 0xF0 && c <= 0xF4 ? 3
                                         : -1;
    bool ok = extra > 0 && i + size_t(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      ok = (static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) == 0x80;
    }
    // U+0080..U+009F are C1 controls.
    if (ok && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) ok = false;
    if (ok) {
      s.append(text, i, size_t(extra) + 1);
      i += size_t(extra) + 1;
    } else {
      s += '?';
      ++i;
    }
  }
  return s;
}

std::string Describe(const char* dosPath) {
  std::string text = Printable(pc::DosTextToUtf8(dosPath));
  std::string host = pc::DosHostPath(dosPath);
  if (!host.empty()) text += " (" + Printable(host) + ")";
  return text;
}

void Write(const std::string& text) { pc::DosWriteStderr(text.data(), text.size()); }

std::string WhereKept(int kept, const char* where, const char* what) {
  if (kept) return std::string("The unsaved ") + what + " was kept in " + Printable(where) + ".\n";
  return std::string("The unsaved ") + what + " could not be kept anywhere; it is lost.\n";
}

}  // namespace

void ReportUnsavedImage() {
  char path[80];
  MakeDatPath(path, Config.FileName);
  char where[256] = {};
  int kept = KeepRecoveryCopy(where);
  where[sizeof where - 1] = 0;
  Write("Could not write the memory file " + Describe(path) + ".\n" +
        WhereKept(kept, where, "memory"));
}

void ReportUnsavedConfig() {
  char where[256] = {};
  int kept = KeepConfigRecoveryCopy(where);
  where[sizeof where - 1] = 0;
  Write("Could not write the configuration file " + Describe(ConfigPath) + ".\n" +
        WhereKept(kept, where, "configuration"));
}

}  // namespace zq
