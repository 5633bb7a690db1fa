#include "host/terminal/cp437_input.h"

#include <array>
#include <unordered_map>

#include "pc/cp437.h"

namespace host {

int UnicodeToCp437(char32_t cp) {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> m;
    // Code 0 is drawn as a blank; a typed blank is code 32.
    for (int code = 1; code < 256; ++code) m.emplace(pc::Cp437ToUnicode(uint8_t(code)), code);
    return m;
  }();
  auto it = table.find(cp);
  return it == table.end() ? -1 : it->second;
}

}  // namespace host
