// F7 over a large folder: the time to build the file catalogue among 20,000 files, once
// with few memory files among them (every entry is looked at) and once with all of them
// memory files (the search stops at the hundredth). Prints one line per figure.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/catalogue.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "support/machine.h"

namespace {

constexpr int kFiles = 20000;
constexpr int kRuns = 7;

// Milliseconds of the median of several scans.
double MedianScanMs() {
  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    zq::ScanCatalogue();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

void Measure(int memoryFiles) {
  test::TestMachine m;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/F%05d.DAT", i);
    std::ofstream(m.dir + name).close();
    // Sparse: the size is what the catalogue looks at.
    if (i < memoryFiles) std::filesystem::resize_file(m.dir + name, zq::IMAGE_SIZE);
  }
  std::strcpy(zq::ProgramPath, "C:\\ZQ5270.EXE");
  std::memcpy(zq::Config.FileName, "F00005\0", 8);
  double ms = MedianScanMs();
  std::printf(
      "F7 catalogue, %d files, %d of them memory files: %.1f ms (%d listed; target < 100 ms)\n",
      kFiles, memoryFiles, ms, int(zq::FileCatalogue.count));
}

}  // namespace

int main() {
  Measure(10);
  Measure(kFiles);
  return 0;
}
