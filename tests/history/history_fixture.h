// A machine whose data folder keeps the history of its memory files, on virtual time.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/safety/memory_history.h"
#include "support/machine.h"

namespace historytest {

struct HistoryMachine : test::TestMachine {
  std::vector<std::string> reports;
  host::MemoryHistory history{dir, [this] { return host.Now(); },
                              [this](const std::string& m) { reports.push_back(m); }};

  HistoryMachine() { pc::BindContentKeeper(&history); }
  ~HistoryMachine() { pc::BindContentKeeper(nullptr); }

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
