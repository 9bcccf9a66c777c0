#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab/slice_size.h"
#include "six_pulses.h"

namespace lattirune {
namespace {

// "4) Make 6 solitons" on the engine alone: the preview tick, "Go", then
// 10,000 ticks of five lattice steps each with the peak finder; with the
// soliton tracker fed every tick when range(0) is 1.
void BM_LabMakeSixSolitons10000Ticks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lab = std::make_unique<Lab>();
        lab->setTracking(state.range(0) != 0);
        (void)lab->selectExample(6);
        (void)lab->tick();
        (void)lab->go();
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(lab->tick());
        benchmark::DoNotOptimize(lab->model().profile[0]);
    }
    state.counters["per tick"] = benchmark::Counter(
        10000.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabMakeSixSolitons10000Ticks)
    ->ArgName("tracking")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A run of 199 sites as in the window's tick-rate measurement: six pulses
// spread round the ring, five steps a tick, with and without tracking.
void BM_LabTick199Sites(benchmark::State& state) {
    auto lab = std::make_unique<Lab>();
    lab->setTracking(state.range(0) != 0);
    (void)lab->typeInput(Input::PointCount, "199");
    ModelState& model = LabTestAccess::model(*lab);
    placeSixPulses(model, 199);
    model.stepsPerTick = 5;
    (void)lab->liftStopTick();
    (void)lab->go();
    for (auto _ : state) benchmark::DoNotOptimize(lab->tick());
}
BENCHMARK(BM_LabTick199Sites)->ArgName("tracking")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ticks of five steps on range(0) sites as Python's tick(k) makes them,
// many to a call, with the space-time history recording every tick when
// range(1) is 1 (Python's default) and nobody watching when it is 0.
void BM_LabRunTicksSpaceTime(benchmark::State& state) {
    const int n = int(state.range(0));
    auto lab = std::make_unique<Lab>();
    lab->setSpaceTimeRecording(state.range(1) != 0);
    (void)lab->setPoints(n);
    (void)lab->setStepThreads(1);
    ModelState& model = LabTestAccess::model(*lab);
    placeSixPulses(model, n);
    model.stepsPerTick = 5;
    model.trackInvariants = false;
    model.arrivalWatch = false;
    (void)lab->liftStopTick();
    (void)lab->go();
    // The step limit lifted for good: the run never ends while measured.
    model.stopTick = -1;
    const std::int64_t ticks = std::max<std::int64_t>(1, 2000000 / (5 * std::int64_t(n)));
    for (auto _ : state)
        benchmark::DoNotOptimize(lab->runTicks(ticks, std::numeric_limits<std::int64_t>::max()));
    state.counters["per site-step"] =
        benchmark::Counter(double(ticks) * 5.0 * n * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabRunTicksSpaceTime)
    ->ArgNames({"sites", "history"})
    ->ArgsProduct({{50, 199, 1024, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A box-ball tick of the laboratory on the periodic ring of 1000 boxes with
// 300 balls: the ring step, the carrier's load kept for the panel, and the
// tracker when range(0) is 1.
void BM_LabBoxBallRingTick(benchmark::State& state) {
    std::mt19937 random(7);
    std::string row(1000, '0');
    for (int placed = 0; placed < 300;) {
        char& box = row[std::size_t(random() % 1000)];
        if (box == '0') {
            box = '1';
            ++placed;
        }
    }
    auto lab = std::make_unique<Lab>();
    lab->setTracking(state.range(0) != 0);
    (void)lab->setBoxBallMode(true);
    (void)lab->tick();
    (void)lab->enterRow(row);
    (void)lab->setPeriodicRow(true);
    (void)lab->tick();
    (void)lab->go();
    for (auto _ : state) benchmark::DoNotOptimize(lab->tick());
    if (lab->boxBallReadout().balls != 300) state.SkipWithError("balls were lost");
}
BENCHMARK(BM_LabBoxBallRingTick)->ArgName("tracking")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One slice of a tick of 2,147,483,647 steps on a ring of N sites, of the
// size the window runs: the longest a "Stop" waits before it is taken. Then
// the "Stop" itself, which ends the tick at the step reached.
void BM_SliceOfTheLongestTick(benchmark::State& state) {
    const int n = int(state.range(0));
    auto lab = std::make_unique<Lab>();
    setPointCount(LabTestAccess::model(*lab), n);
    for (int i = 0; i < n; ++i) LabTestAccess::model(*lab).profile[i] = i % 33 == 10 ? 0.5 : 0.0;
    LabTestAccess::model(*lab).smallCMode = true;
    LabTestAccess::model(*lab).dropA = true;
    LabTestAccess::model(*lab).stepsPerTick = std::numeric_limits<std::int32_t>::max();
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
    setPointCount(LabTestAccess::model(*lab), 1024);
    LabTestAccess::model(*lab).trackInvariants = true;  // the costliest end of a tick: the peak finder
    LabTestAccess::model(*lab).stepsPerTick = std::numeric_limits<std::int32_t>::max();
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
