// A machine whose data folder keeps the history of its memory files, on virtual time.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/safety/memory_history.h"
#include "host/safety/safety_net.h"
#include "support/machine.h"

namespace historytest {

// A host file's whole content ("" when it cannot be read).
inline std::string ReadPath(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct HistoryMachine : test::TestMachine {
  std::vector<std::string> reports;
  // Recovery copies the history cannot take go to drive T:, as in the programs.
  host::SafetyNet safety{{dir, "zq5270", tempDir, [this] { return host.Now(); },
                          [this](const std::string& m) { reports.push_back(m); }}};
  host::MemoryHistory& history = safety.history();

  HistoryMachine() { safety.Bind(); }

  std::vector<std::string> Ids(const std::string& name) const {
    std::vector<std::string> ids;
    for (const auto& v : history.Versions(name)) ids.push_back(v.id);
    return ids;
  }
  std::string Version(const std::string& name, const std::string& id) const {
    std::string content;
    history.Read(name, id, content);
    return content;
  }
};

}  // namespace historytest
