// Timing of the two model steps. Each figure is reported per site-step (one
// site updated once), the unit in which the lattice's budget is set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/box_ball.h"
#include "model/lattice.h"
#include "model/lattice_level.h"
#include "model/model_state.h"

namespace {

using lattirune::LatticeLevel;
using lattirune::ModelState;

constexpr int kStepsPerTick = 1000;

// A smooth positive profile and mild coefficients, every term on: every value
// stays a normal number through the thousand steps of a call.
void smoothProfile(ModelState& state, int n) {
    state.coefA = 0.01;
    state.coefB = 0.01;
    state.coefC = 0.01;
    for (int i = 0; i < n; ++i) state.profile[i] = 1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * i / n);
}

// Six pulses in small-c mode on a background of subnormal values, as the
// tails of solitons become after a long run.
void subnormalTails(ModelState& state, int n) {
    state.smallCMode = true;
    state.dropA = true;
    state.kExponent = 30;
    state.nDivisor = 21;
    for (int i = 0; i < n; ++i) state.profile[i] = 1e-310 * (1 + i % 7);
    const double heights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
    for (int k = 0; k < 6; ++k) state.profile[(k * n) / 6] = heights[k];
}

// The reference run of the soliton experiments: small-c mode with k = 20, the
// a term off, four sticks on a ring of 199 sites.
constexpr int kRefrunSites = 199;
constexpr int kRefrunK = 20;
constexpr int kRefrunN = 21;

void refrunSticks(ModelState& state, int n) {
    state.smallCMode = true;
    state.dropA = true;
    state.kExponent = kRefrunK;
    state.nDivisor = kRefrunN;
    const int sites[] = {20, 60, 100, 140};
    const double heights[] = {2.0, 1.5, 1.0, 0.5};
    for (int k = 0; k < 4; ++k) state.profile[sites[k] % n] = heights[k];
}

int subnormalCount(const ModelState& state) {
    int count = 0;
    for (int i = 0; i < state.pointCount; ++i)
        count += std::fpclassify(state.profile[i]) == FP_SUBNORMAL ? 1 : 0;
    return count;
}

void reportPerSiteStep(benchmark::State& bench, double siteStepsPerIteration) {
    bench.counters["site-step"] = benchmark::Counter(
        siteStepsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using Setup = void (*)(ModelState&, int);

void BM_LatticeStep(benchmark::State& bench, LatticeLevel level, Setup setup) {
    const int n = int(bench.range(0));
    auto state = std::make_unique<ModelState>();
    state->pointCount = n;
    state->stepsPerTick = kStepsPerTick;
    setup(*state, n);
    // Every call starts from the same profile, so that a long measurement
    // neither blows up nor decays into another regime. The copy of n values
    // is nothing next to the n * 1000 updates of the call.
    double start[lattirune::kSiteCapacity];
    std::memcpy(start, state->profile, sizeof start);

    bench.counters["subnormal sites at start"] = subnormalCount(*state);
    for (auto _ : bench) {
        std::memcpy(state->profile, start, sizeof(double) * std::size_t(n));
        if (lattirune::LatticeStepAt(*state, level) != lattirune::StepFault::None) {
            bench.SkipWithError("the lattice step faulted");
            break;
        }
        benchmark::DoNotOptimize(state->profile);
        benchmark::ClobberMemory();
    }
    reportPerSiteStep(bench, double(n) * kStepsPerTick);
    bench.counters["subnormal sites at end"] = subnormalCount(*state);
}

// The refrun steps as a first C program would write them: the ring wrapped
// with a test per site, 1/n and exp(-k) worked out once, a second array and
// a clamping copy back, no look at the floating-point flags. This file is
// built at -O2, the optimisation such a program gets.
void plainRefrunSteps(double* y, double* next, int n, int steps, double b, double c) {
    for (int step = 0; step < steps; ++step) {
        for (int i = 0; i < n; ++i) {
            const double left = y[i == 0 ? n - 1 : i - 1];
            const double right = y[i == n - 1 ? 0 : i + 1];
            next[i] = y[i] + ((0.0 + b * y[i]) + c) * (left - right);
        }
        for (int i = 0; i < n; ++i) y[i] = next[i] >= 0.0 ? next[i] : 0.0;
    }
}

void BM_PlainRefrunLoop(benchmark::State& bench) {
    const int n = kRefrunSites;
    auto state = std::make_unique<ModelState>();
    state->pointCount = n;
    refrunSticks(*state, n);
    double y[lattirune::kSiteCapacity];
    double next[lattirune::kSiteCapacity];
    const double b = 1.0 / kRefrunN;
    const double c = std::exp(-double(kRefrunK));
    for (auto _ : bench) {
        std::memcpy(y, state->profile, sizeof(double) * std::size_t(n));
        plainRefrunSteps(y, next, n, kStepsPerTick, b, c);
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    reportPerSiteStep(bench, double(n) * kStepsPerTick);

    // The comparison means something only if both do the same work.
    state->stepsPerTick = kStepsPerTick;
    lattirune::LatticeStep(*state);
    for (int i = 0; i < n; ++i)
        if (std::bit_cast<std::uint64_t>(y[i]) != std::bit_cast<std::uint64_t>(state->profile[i])) {
            bench.SkipWithError("the plain loop and LatticeStep disagree");
            break;
        }
}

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
        for (int step = 0; step < kSteps; ++step) lattirune::BoxBallStep(*state);
        benchmark::DoNotOptimize(state->cells);
        benchmark::ClobberMemory();
    }
    reportPerSiteStep(bench, double(n) * kSteps);
    bench.counters["balls left"] = lattirune::countBalls(*state);
}

// With --benchmark_repetitions the fastest repetition is the figure to
// quote: on a shared machine the others measure the neighbours as well.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* bench) {
    return bench->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
}

// The lattice at every instruction-set level this processor runs, so that
// the levels can be compared on one machine; the best level is what
// LatticeStep uses.
void registerBenchmarks() {
    struct Profile {
        const char* name;
        Setup setup;
    };
    const Profile profiles[] = {{"normal", smoothProfile}, {"subnormal", subnormalTails}};
    for (LatticeLevel level : lattirune::kLatticeLevels) {
        if (!lattirune::latticeLevelAvailable(level)) continue;
        for (const Profile& profile : profiles) {
            const std::string name =
                std::string("LatticeStep/") + lattirune::latticeLevelName(level) + "/" + profile.name;
            // 30 and 50 sites: the rings of "det. time" and of the examples.
            withMinimum(benchmark::RegisterBenchmark(name.c_str(), BM_LatticeStep, level, profile.setup))
                ->Arg(30)
                ->Arg(50)
                ->Arg(199)
                ->Arg(1024);
        }
    }
    const std::string refrun =
        std::string("Refrun/LatticeStep/") + lattirune::latticeLevelName(lattirune::bestLatticeLevel());
    withMinimum(benchmark::RegisterBenchmark(refrun.c_str(), BM_LatticeStep, lattirune::bestLatticeLevel(),
                                             refrunSticks))
        ->Arg(kRefrunSites);
    withMinimum(benchmark::RegisterBenchmark("Refrun/PlainLoop", BM_PlainRefrunLoop));
    withMinimum(benchmark::RegisterBenchmark("BoxBallStep", BM_BoxBallStep))->Arg(199);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
