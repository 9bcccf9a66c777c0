// Sweeps on one thread and on several: the speed-up of the pool and the
// throughput in site-steps per second, to set against LatticeStep's figure
// (which steps a thousand times per call, without any tick around it).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "sweep/sweep.h"

namespace lattirune {
namespace {

// "det. time" at the 51 heights 50, 55, ... 300: one lattice step per tick,
// from 17346 steps down to 3372, about 310,000 steps of 30 sites in all.
SweepRequest detTimeHeights() {
    SweepRequest request;
    std::string error;
    request.first = {SweepParameter::Height1, *sweepRange(50, 300, 5, error)};
    return request;
}

// The same at every height 50, 51, ... 300: 1,680,435 steps in all, the
// sweep "dettime height1 50 300 1" of the command line.
SweepRequest detTimeAllHeights() {
    SweepRequest request;
    std::string error;
    request.first = {SweepParameter::Height1, *sweepRange(50, 300, 1, error)};
    return request;
}

// "4) Make 6 solitons" (50 sites, five steps a tick, the peak finder every
// tick) at n = 15 ... 30, each for 20,000 steps.
SweepRequest sixSolitons() {
    SweepRequest request;
    request.base = {SweepBaseKind::Example, 6};
    std::string error;
    request.first = {SweepParameter::NDivisor, *sweepRange(15, 30, 1, error)};
    request.stepLimit = 20000;
    return request;
}

// The same example at 250, 500 and 1000 steps a tick, each for 100,000
// steps: the ticks' own work is spread over many steps, so the figure is to
// be set against LatticeStep at 50 sites (model_bench.cpp), the bare kernel.
SweepRequest sixSolitonsManySteps() {
    SweepRequest request;
    request.base = {SweepBaseKind::Example, 6};
    request.first = {SweepParameter::StepsPerTick, {250, 500, 1000}};
    request.stepLimit = 100000;
    return request;
}

// CPU seconds of every thread of the process: on a shared machine the wall
// clock of several threads says little, their CPU time per site-step does.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void runSweepBench(benchmark::State& bench, const SweepRequest& request) {
    const auto jobs = unsigned(bench.range(0));
    std::int64_t siteSteps = 0;
    std::size_t runs = 0;
    double cpuSeconds = 0.0;
    for (auto _ : bench) {
        const double before = processSeconds();
        const SweepResult result = runSweep(request, jobs);
        cpuSeconds += processSeconds() - before;
        if (!result.error.empty()) {
            bench.SkipWithError(result.error.c_str());
            break;
        }
        siteSteps = 0;
        for (const SweepRow& row : result.rows) siteSteps += row.siteSteps;
        runs = result.rows.size();
        benchmark::DoNotOptimize(result.rows.data());
    }
    bench.counters["runs"] = double(runs);
    bench.counters["cpu ns/site-step"] =
        bench.iterations() > 0 && siteSteps > 0
            ? 1e9 * cpuSeconds / double(bench.iterations()) / double(siteSteps)
            : 0.0;
    bench.counters["site-steps/s"] =
        benchmark::Counter(double(siteSteps), benchmark::Counter::kIsIterationInvariantRate);
    bench.counters["site-step"] = benchmark::Counter(
        double(siteSteps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SweepDetTimeHeights(benchmark::State& bench) { runSweepBench(bench, detTimeHeights()); }
void BM_SweepDetTimeAllHeights(benchmark::State& bench) { runSweepBench(bench, detTimeAllHeights()); }
void BM_SweepSixSolitons(benchmark::State& bench) { runSweepBench(bench, sixSolitons()); }
void BM_SweepSixSolitonsManySteps(benchmark::State& bench) { runSweepBench(bench, sixSolitonsManySteps()); }

// The pool's threads do the work: wall-clock time is the measure.
BENCHMARK(BM_SweepDetTimeHeights)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepDetTimeAllHeights)->ArgName("jobs")->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepSixSolitons)->ArgName("jobs")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepSixSolitonsManySteps)
    ->ArgName("jobs")
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune
