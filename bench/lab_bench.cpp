#include <benchmark/benchmark.h>

#include <memory>

#include "lab/lab.h"

namespace lattirune {
namespace {

// "4) Make 6 solitons" on the engine alone: the preview tick, "Go", then
// 10,000 ticks of five lattice steps each with the peak finder.
void BM_LabMakeSixSolitons10000Ticks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lab = std::make_unique<Lab>();
        (void)lab->selectExample(6);
        (void)lab->tick();
        (void)lab->go();
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(lab->tick());
        benchmark::DoNotOptimize(lab->model().profile[0]);
    }
}
BENCHMARK(BM_LabMakeSixSolitons10000Ticks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune
