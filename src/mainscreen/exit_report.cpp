// What the exit sequence writes on standard error when something could not be saved.
#include <string>
#include <vector>

#include "mainscreen/main_loop.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"
#include "radio/link.h"

namespace zq {

namespace {

// Names come from outside (typed, or the host's directories): only printable text
// reaches the terminal, the same rule as for the recovery copy's message.
std::string Printable(const std::string& text) {
  // One byte more than the text, for the terminator.
  std::vector<char> out(text.size() + 1);
  memory::CopyPrintable(out.data(), out.size(), text.c_str());
  return out.data();
}

// Gives the DOS path, followed by the host path in parentheses when there is one, so that the file
// can be found outside DOS naming too.
std::string Describe(const char* dosPath) {
  std::string text = Printable(pc::DosTextToUtf8(dosPath));
  std::string host = pc::DosHostPath(dosPath);
  if (!host.empty()) text += " (" + Printable(host) + ")";
  return text;
}

void Write(const std::string& text) { pc::DosWriteStderr(text.data(), text.size()); }

// where is read only when kept is nonzero, so it may be empty after a failed copy.
std::string WhereKept(int kept, const char* where, const char* what) {
  if (kept) return std::string("The unsaved ") + what + " was kept in " + Printable(where) + ".\n";
  return std::string("The unsaved ") + what + " could not be kept anywhere; it is lost.\n";
}

}  // namespace

// Makes the recovery copy as well as reporting it. ExitSequence therefore calls it only while
// ImageChanged is still set after the save.
void ReportUnsavedImage() {
  char path[80];
  MakeDatPath(path, Config.FileName);
  char where[256] = {};
  int kept = KeepRecoveryCopy(where);
  where[sizeof where - 1] = 0;
  Write("Could not write the memory file " + Describe(path) + ".\n" +
        WhereKept(kept, where, "memory"));
}

// These copies were made earlier in the run, so nothing is written to disk here.
void ReportKeptCopies() {
  // The count can exceed the number of entries noted; the loop stays within the noted ones and the
  // rest are reported as a number only.
  int noted = KeptCopyCount < KEPT_COPIES_NOTED ? KeptCopyCount : KEPT_COPIES_NOTED;
  for (int i = 0; i < noted; ++i) {
    Write("Could not write the memory file " + Describe(KeptCopies[i].DatPath) + ".\n" +
          WhereKept(1, KeptCopies[i].Where, "memory"));
  }
  if (KeptCopyCount > noted) {
    Write("And " + std::to_string(KeptCopyCount - noted) + " more unsaved memories were kept.\n");
  }
}

// Copies the record from memory, so it works even though CloseConfig has already given up the
// file.
void ReportUnsavedConfig() {
  char where[256] = {};
  int kept = KeepConfigRecoveryCopy(where);
  where[sizeof where - 1] = 0;
  Write("Could not write the configuration file " + Describe(ConfigPath) + ".\n" +
        WhereKept(kept, where, "configuration"));
}

void ReportChangedBehind() {
  for (int i = 0; i < ChangedBehindCount; ++i) {
    std::string name = ChangedBehind[i];
    name = name.substr(name.find_last_of("\\:") + 1);
    name = Printable(pc::DosTextToUtf8(name.substr(0, name.find('.'))));
    std::string copy = ChangedBehindKept[i];
    Write("The memory file " + Describe(ChangedBehind[i]) +
          " was changed by another program while it was open here; it was saved over, and " +
          (copy.empty() ? "what it held is kept in its history ('zq5270-cli history " + name +
                              "' lists the versions).\n"
                        : "what it held is kept in " + copy + ".\n"));
  }
}

void ReportSharedImages() {
  for (int i = 0; i < SharedImageCount; ++i) {
    Write("The memory file " + Describe(SharedImages[i].DatPath) + " was also open in " +
          Printable(SharedImages[i].Holder) + "; the history keeps both saves.\n");
  }
}

void ReportPortProblems() {
  for (int i = 0; i < PortProblemCount; ++i) {
    Write("Failure to initialize serial port " + Printable(PortProblems[i]) + ".\n");
  }
}

}  // namespace zq
