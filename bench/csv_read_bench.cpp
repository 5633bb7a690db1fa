// The import's reading of a large file: 8.4 million rows of one character each (every
// one refused), beside the same number of empty rows, which are passed over unread and
// so are the floor. Reported per row.
#include <benchmark/benchmark.h>

#include <string>

#include "csv/channel_rows.h"

namespace {

constexpr int kRows = 8'400'000;
const char kHeader[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,"
    "TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

std::string Rows(const char* row) {
  std::string text = kHeader;
  text.reserve(text.size() + size_t(kRows) * 3);
  for (int i = 0; i < kRows; ++i) text += row;
  return text;
}

void Read(benchmark::State& state, const char* row) {
  const std::string text = Rows(row);
  for (auto _ : state) {
    csv::ReadResult r = csv::ReadChannels(text, 0);
    benchmark::DoNotOptimize(r.refusedCount);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
  state.counters["ns_per_row"] =
      benchmark::Counter(double(state.iterations()) * kRows,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OneCharacterRows(benchmark::State& state) { Read(state, "x\r\n"); }
void EmptyRows(benchmark::State& state) { Read(state, "\r\n"); }

BENCHMARK(OneCharacterRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EmptyRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
