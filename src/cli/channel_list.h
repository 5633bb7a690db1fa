// Channel and bank operands of the editing subcommands, numbered as show numbers them:
// channels 1-100 across the banks, banks 1-10.
#pragma once
#include <string>
#include <vector>

namespace cli {

// "N", "N-M" or a comma list of those ("1,4,11-20"), as channel records 0..99 in the
// order given, each once. Anything else is a usage error.
std::vector<int> ParseChannels(const std::string& text);
// One channel, as a record 0..99.
int ParseChannel(const std::string& text);
// A bank 1-10, as a bank index 0..9.
int ParseBank(const std::string& text);

// "channel 5", "channels 1-3, 7" for messages.
std::string ChannelsText(const std::vector<int>& records);

}  // namespace cli
