// list [FILE[@VERSION]]: the printed listing, through the system's own listing, on the
// printer that is standard output here.
#include <cerrno>
#include <cstring>

#include "cli/args.h"
#include "cli/memory_operand.h"
#include "cli/subcommand.h"
#include "files/listing.h"
#include "host/cli/cli_host.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace cli {

namespace {
// The listing prints a file: a version is put in one of its own on the temporary drive
// for the length of the listing.
class VersionFile {
 public:
  VersionFile() {
    int handle = zq::memory::CreateNumbered(path_, "T:\\LISTING.DAT");
    bool ok =
        handle >= 0 && pc::DosWrite(handle, zq::ImageBytes(), zq::IMAGE_SIZE) == zq::IMAGE_SIZE;
    if (handle >= 0) pc::DosClose(handle);
    if (!ok) {
      if (handle >= 0) pc::DosDelete(path_);
      throw Failure{"temporary folder", "the version could not be put in a file to list it"};
    }
  }
  ~VersionFile() { pc::DosDelete(path_); }
  const char* path() const { return path_; }

 private:
  char path_[80] = {};
};
}  // namespace

int ListCommand(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> operands = args.Operands(0, 1);
  // Checked and read as a memory first: the listing itself prints whatever it finds.
  ReadMemory read = LoadOperand(operands.empty() ? "" : operands[0]);
  SelectMemory(read.file);
  if (read.version) {
    VersionFile version;
    zq::PrintListing(version.path(), read.file.name);
  } else {
    zq::PrintListing(read.file.dosPath.c_str(), read.file.name);
  }
  auto* cliHost = dynamic_cast<host::CliHost*>(&pc::host());
  if (cliHost) {
    cliHost->ProgramEnded(0);  // the job ends here: the listing is out
    if (int error = cliHost->printerError()) {
      throw Failure{"standard output", error == EPIPE ? "" : std::strerror(error)};
    }
  }
  return 0;
}

}  // namespace cli
