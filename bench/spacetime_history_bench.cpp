// The space-time diagram's numbers: the cost of one row a tick, and the
// memory a long run holds.

#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/spacetime_history.h"

namespace lattirune {
namespace {

// Rows of N values added one a tick until 100,000 are held (range(0) = N).
void BM_HistoryAddRow(benchmark::State& state) {
    const auto sites = std::size_t(state.range(0));
    std::vector<double> row(sites, 0.25);
    SpaceTimeHistory history;
    std::int64_t step = 0;
    for (auto _ : state) {
        row[std::size_t(step) % sites] += 1.0;
        history.add(row, ++step);
    }
    state.counters["rows held"] = double(history.size());
    state.counters["capacity rows"] = double(history.capacity());
    state.counters["MiB held"] = double(history.bytes()) / double(1 << 20);
}
BENCHMARK(BM_HistoryAddRow)
    ->ArgName("N")
    ->Arg(199)
    ->Arg(1024)
    ->Iterations(100000)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace lattirune
