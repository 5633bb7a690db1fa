// bank FILE N [--label TEXT] [--enable|--disable]: a bank's label and whether the radio
// scans it, as Alt-B and Alt-A set them.
#include <cstring>

#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/subcommand.h"

namespace cli {

int BankCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::optional<std::string> labelText = args.Value(nullptr, "--label");
  bool enable = args.Flag("--enable"), disable = args.Flag("--disable");
  std::vector<std::string> operands = args.Operands(2, 2);
  int bank = ParseBank(operands[1]);
  if (enable && disable) throw UsageError{"--enable and --disable: give one"};
  if (!labelText && !enable && !disable) {
    throw UsageError{"nothing to set: give --label, --enable or --disable"};
  }
  char label[16];
  if (labelText) ParseLabel(*labelText, "bank label", label);

  MemoryEdit edit(operands[0]);
  if (labelText) std::memcpy(zq::MemoryImage[zq::BANK_RECORD + bank].Label, label, 16);
  uint16_t before = zq::BankMask(), mask = before;
  if (enable) mask = uint16_t(mask | (1u << bank));
  if (disable) mask = uint16_t(mask & ~(1u << bank));
  // As Alt-A, never leave the radio without an enabled bank. A memory from elsewhere may
  // hold none enabled already: only disabling is refused there, a label changes no bank.
  if (disable && mask == 0 && before == 0) {
    throw Failure{edit.file().shown,
                  "no bank is enabled in this memory; the radio needs one ('--enable' one)"};
  }
  if (disable && mask == 0) {
    throw Failure{edit.file().shown, "bank " + std::to_string(bank + 1) +
                                         " is the only enabled bank; the radio needs one "
                                         "(enable another first)"};
  }
  zq::SetBankMask(mask);
  return edit.Finish(dryRun);
}

}  // namespace cli
