// Timing of the two model steps. Each figure is reported per site-step (one
// site updated once), the unit in which the lattice's budget is set.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "model/box_ball.h"
#include "model/lattice.h"
#include "model/model_state.h"

namespace {

using lattirune::ModelState;

constexpr int kStepsPerTick = 1000;

// A smooth positive profile and mild coefficients: every value stays a
// normal number through the thousand steps of a call.
void smoothProfile(ModelState& state, int n) {
    state.coefA = 0.01;
    state.coefB = 0.01;
    state.coefC = 0.01;
    for (int i = 0; i < n; ++i)
        state.profile[i] = 1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * i / n);
}

// Six pulses in small-c mode on a background of subnormal values, as the
// tails of solitons become after a long run.
void subnormalTails(ModelState& state, int n) {
    state.smallCMode = true;
    state.dropA = true;
    state.kExponent = 30;
    state.nDivisor = 21;
    for (int i = 0; i < n; ++i)
        state.profile[i] = 1e-310 * (1 + i % 7);
    const double heights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
    for (int k = 0; k < 6; ++k)
        state.profile[(k * n) / 6] = heights[k];
}

int subnormalCount(const ModelState& state) {
    int count = 0;
    for (int i = 0; i < state.pointCount; ++i)
        count += std::fpclassify(state.profile[i]) == FP_SUBNORMAL ? 1 : 0;
    return count;
}

template <void (*Setup)(ModelState&, int)>
void BM_LatticeStep(benchmark::State& bench) {
    const int n = int(bench.range(0));
    auto state = std::make_unique<ModelState>();
    state->pointCount = n;
    state->stepsPerTick = kStepsPerTick;
    Setup(*state, n);
    // Every call starts from the same profile, so that a long measurement
    // neither blows up nor decays into another regime. The copy of n values
    // is nothing next to the n * 1000 updates of the call.
    double start[lattirune::kSiteCapacity];
    std::memcpy(start, state->profile, sizeof start);

    bench.counters["subnormal sites at start"] = subnormalCount(*state);
    for (auto _ : bench) {
        std::memcpy(state->profile, start, sizeof(double) * std::size_t(n));
        if (lattirune::LatticeStep(*state) != lattirune::StepFault::None) {
            bench.SkipWithError("the lattice step faulted");
            break;
        }
        benchmark::DoNotOptimize(state->profile);
        benchmark::ClobberMemory();
    }
    const double siteSteps = double(n) * kStepsPerTick;
    bench.counters["site-step"] = benchmark::Counter(
        siteSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench.counters["subnormal sites at end"] = subnormalCount(*state);
}

BENCHMARK(BM_LatticeStep<smoothProfile>)
    ->Name("LatticeStep/normal")
    ->Arg(30)
    ->Arg(199)
    ->Unit(benchmark::kMicrosecond);
// Only the long ring: on 30 sites the pulses sweep the tails back to normal
// numbers within a few hundred steps.
BENCHMARK(BM_LatticeStep<subnormalTails>)
    ->Name("LatticeStep/subnormal")
    ->Arg(199)
    ->Unit(benchmark::kMicrosecond);

// The box-ball row: a pseudo-random third of the boxes full, restored every
// ten steps before too many balls have left the row.
void BM_BoxBallStep(benchmark::State& bench) {
    const int n = int(bench.range(0));
    constexpr int kSteps = 10;
    auto state = std::make_unique<ModelState>();
    state->pointCount = n;
    std::uint8_t start[lattirune::kSiteCapacity] = {};
    std::uint32_t seed = 1;
    for (int p = 0; p < n; ++p) {
        seed = seed * 22695477u + 1u;
        start[p] = ((seed >> 16) & 32767u) % 3 == 0 ? 1 : 0;
    }
    for (auto _ : bench) {
        std::memcpy(state->cells, start, std::size_t(n));
        for (int step = 0; step < kSteps; ++step)
            lattirune::BoxBallStep(*state);
        benchmark::DoNotOptimize(state->cells);
        benchmark::ClobberMemory();
    }
    bench.counters["site-step"] = benchmark::Counter(
        double(n) * kSteps,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench.counters["balls left"] = lattirune::countBalls(*state);
}
BENCHMARK(BM_BoxBallStep)->Name("BoxBallStep")->Arg(199)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
