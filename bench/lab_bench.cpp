#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

#include "lab/lab.h"
#include "lab/slice_size.h"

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

// One slice of a tick of 2,147,483,647 steps on a ring of N sites, of the
// size the window runs: the longest a "Stop" waits before it is taken. Then
// the "Stop" itself, which ends the tick at the step reached.
void BM_SliceOfTheLongestTick(benchmark::State& state) {
    const int n = int(state.range(0));
    auto lab = std::make_unique<Lab>();
    setPointCount(lab->model(), n);
    for (int i = 0; i < n; ++i) lab->model().profile[i] = i % 33 == 10 ? 0.5 : 0.0;
    lab->model().smallCMode = true;
    lab->model().dropA = true;
    lab->model().stepsPerTick = std::numeric_limits<std::int32_t>::max();
    (void)lab->go();
    const std::int32_t steps = sliceSteps(lab->model());
    for (auto _ : state) benchmark::DoNotOptimize(lab->tickSlice(steps));
    state.counters["steps"] = steps;
    state.counters["steps/s"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SliceOfTheLongestTick)->Arg(1)->Arg(30)->Arg(199)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_StopDuringTheLongestTick(benchmark::State& state) {
    auto lab = std::make_unique<Lab>();
    setPointCount(lab->model(), 1024);
    lab->model().trackInvariants = true;  // the costliest end of a tick: the peak finder
    lab->model().stepsPerTick = std::numeric_limits<std::int32_t>::max();
    for (auto _ : state) {
        state.PauseTiming();
        (void)lab->go();
        (void)lab->tickSlice(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lab->stop());
    }
}
BENCHMARK(BM_StopDuringTheLongestTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lattirune
