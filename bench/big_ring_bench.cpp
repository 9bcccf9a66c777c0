// Rings far beyond the fixed room: the lattice step of 10^5 ... 10^7 sites on
// one thread and shared among every core, the laboratory's tick of such a
// ring as Python delivers it, and the tracker following a gas of pulses on
// it. Figures are per site-step (one site updated once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/soliton_peaks.h"
#include "analysis/soliton_tracker.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab/slice_size.h"
#include "model/lattice.h"
#include "model/lattice_level.h"
#include "model/model_state.h"
#include "tracker_floor.h"

namespace lattirune {
namespace {

// One pulse in two hundred sites, in small-c mode with the a term off as
// the soliton experiments run: every value stays a normal number or zero.
void pulseGas(ModelState& state, int n) {
    setPointCount(state, n);
    state.smallCMode = true;
    state.dropA = true;
    state.kExponent = 20;
    state.nDivisor = 21;
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> height(0.2, 2.0);
    for (int i = 0; i < n; ++i) state.profile[i] = random() % 200 == 0 ? height(random) : 0.0;
}

void perSiteStep(benchmark::State& bench, double siteSteps) {
    bench.counters["per site-step"] = benchmark::Counter(
        siteSteps * double(bench.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0) sites, range(1) threads (0: one per core), 100 steps a call.
void BM_BigRingSteps(benchmark::State& bench) {
    const int n = int(bench.range(0));
    auto state = std::make_unique<ModelState>();
    pulseGas(*state, n);
    state->stepThreads = int(bench.range(1));
    const StepFlagScope flags;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(LatticeSteps(*state, 100));
        benchmark::ClobberMemory();
    }
    perSiteStep(bench, 100.0 * n);
}
BENCHMARK(BM_BigRingSteps)
    ->ArgNames({"sites", "threads"})
    ->ArgsProduct({{100000, 1000000, 10000000}, {1, 0}})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A tick of 1000 steps of a ring of range(0) sites on one thread, delivered
// in slices as Python's tick() delivers it.
void BM_BigRingLabTick(benchmark::State& bench) {
    const int n = int(bench.range(0));
    auto lab = std::make_unique<Lab>();
    (void)lab->setPoints(n);
    (void)lab->setStepThreads(1);
    ModelState& model = LabTestAccess::model(*lab);
    pulseGas(model, n);
    model.stepsPerTick = 1000;
    (void)lab->liftStopTick();
    (void)lab->tick();
    (void)lab->go();
    const StepFlagScope flags;
    for (auto _ : bench) {
        do {
            benchmark::DoNotOptimize(lab->tickSlice(sliceSteps(lab->model())));
        } while (lab->stepsPending());
    }
    perSiteStep(bench, 1000.0 * n);
}
BENCHMARK(BM_BigRingLabTick)->ArgName("sites")->Arg(1000000)->Unit(benchmark::kMillisecond);

// Ticks of one step each of a gas of pulses on range(0) sites, one thread,
// 16 to a call as Python's tick(k) makes them, with the tracker following
// them when range(1) is 1: the tracker reads the profile the step has just
// written, as in a run, so the difference of the two figures is its cost per
// site beside a step's.
void runTicksWatched(benchmark::State& bench, bool tracking, bool recording) {
    const int n = int(bench.range(0));
    auto lab = std::make_unique<Lab>();
    (void)lab->setPoints(n);
    (void)lab->setStepThreads(1);
    lab->setSpaceTimeRecording(recording);
    lab->setTracking(tracking);
    ModelState& model = LabTestAccess::model(*lab);
    pulseGas(model, n);
    model.stepsPerTick = 1;
    model.trackInvariants = false;
    model.arrivalWatch = false;
    (void)lab->liftStopTick();
    (void)lab->go();
    model.stopTick = -1;  // the run never ends while measured
    const StepFlagScope flags;
    constexpr std::int64_t kTicks = 16;
    for (auto _ : bench)
        benchmark::DoNotOptimize(lab->runTicks(kTicks, std::numeric_limits<std::int64_t>::max()));
    perSiteStep(bench, double(kTicks) * n);
}
void BM_BigRingTrackedTick(benchmark::State& bench) { runTicksWatched(bench, bench.range(1) != 0, false); }
BENCHMARK(BM_BigRingTrackedTick)
    ->ArgNames({"sites", "tracking"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same ticks with the space-time history taking each row, decimated to
// its width, when range(1) is 1.
void BM_BigRingRecordedTick(benchmark::State& bench) { runTicksWatched(bench, false, bench.range(1) != 0); }
BENCHMARK(BM_BigRingRecordedTick)
    ->ArgNames({"sites", "recording"})
    ->ArgsProduct({{1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Eight ticks of five steps of a gas of pulses on n sites, which the
// tracker's benches take in turn.
std::vector<std::vector<double>> gasTicks(int n) {
    auto state = std::make_unique<ModelState>();
    pulseGas(*state, n);
    state->stepThreads = 1;
    std::vector<std::vector<double>> frames;
    for (int f = 0; f < 8; ++f) {
        frames.emplace_back(state->profile.data(), state->profile.data() + n);
        LatticeSteps(*state, 5);
    }
    return frames;
}

// The tracker's look at one tick of a gas of pulses on range(0) sites,
// against one lattice step of the same ring: "per site" is per site of the
// ring, to set beside the step's figure per site-step.
void BM_BigRingTrackerObserve(benchmark::State& bench) {
    const int n = int(bench.range(0));
    const std::vector<std::vector<double>> frames = gasTicks(n);
    SolitonTracker tracker;
    std::int64_t step = 0;
    std::size_t frame = 0;
    for (auto _ : bench) {
        if (frame == frames.size()) {
            bench.PauseTiming();
            tracker.reset();
            frame = 0;
            step = 0;
            bench.ResumeTiming();
        }
        tracker.observe(std::span<const double>(frames[frame]), step);
        ++frame;
        step += 5;
    }
    perSiteStep(bench, double(n));
}
BENCHMARK(BM_BigRingTrackerObserve)
    ->ArgName("sites")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The floor under the bench above (see tracker_floor.h): the same frames'
// peaks found, and each of the tracker's own sightings of them taken into
// its track's fits, as the tracker must at the least. A pulse is isolated
// when no other peak is within the tracker's collision distance.
void BM_BigRingTrackerFloor(benchmark::State& bench) {
    const int n = int(bench.range(0));
    const std::vector<std::vector<double>> frames = gasTicks(n);
    SolitonTracker tracker;
    const PeakRule rule = tracker.settings().peaks;
    PeakScratch scratch;
    std::vector<std::vector<SolitonPeak>> peaks(frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        tracker.observe(std::span<const double>(frames[f]), std::int64_t(5 * f));
        FindProfilePeaks(frames[f], rule, scratch, peaks[f]);
    }
    const double near = tracker.settings().collisionDistance;
    const auto isolated = [&](const std::vector<SolitonPeak>& found, std::size_t i) {
        const auto apart = [&](std::size_t j) {
            const double d = std::abs(found[j].position - found[i].position);
            return std::min(d, double(n) - d) >= near;
        };
        return found.size() < 2 ||
               (apart((i + 1) % found.size()) && apart((i + found.size() - 1) % found.size()));
    };
    const auto calls = FloorCalls(tracker.tracks(), peaks, 5, double(n), isolated);
    TrackerFloor floor(calls);
    std::vector<SolitonPeak> found;
    std::size_t frame = 0;
    for (auto _ : bench) {
        if (frame == frames.size()) {
            bench.PauseTiming();
            floor.reset();
            frame = 0;
            bench.ResumeTiming();
        }
        FindProfilePeaks(frames[frame], rule, scratch, found);
        benchmark::DoNotOptimize(floor.take(calls[frame], true));
        ++frame;
    }
    perSiteStep(bench, double(n));
    bench.counters["sightings per call"] = double(calls[0].size());
}
BENCHMARK(BM_BigRingTrackerFloor)->ArgName("sites")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The peak finder alone on one tick of a gas of pulses on range(0) sites
// (the profile after 40 steps, in the cache as the step leaves it in a run),
// per site of the ring; range(1) picks the instruction set of its pass over
// the ring, -1 the one FindProfilePeaks chooses.
void BM_BigRingPeaks(benchmark::State& bench) {
    const int n = int(bench.range(0));
    auto state = std::make_unique<ModelState>();
    pulseGas(*state, n);
    state->stepThreads = 1;
    LatticeSteps(*state, 40);
    const std::vector<double> profile(state->profile.data(), state->profile.data() + n);
    const PeakRule rule;
    PeakScratch scratch;
    std::vector<SolitonPeak> peaks;
    if (bench.range(1) >= 0) {
        const auto level = LatticeLevel(bench.range(1));
        if (!latticeLevelAvailable(level)) {
            bench.SkipWithError(
                (std::string("skipped: this processor has no ") + latticeLevelName(level)).c_str());
            return;
        }
        bench.SetLabel(latticeLevelName(level));
        for (auto _ : bench) {
            FindProfilePeaksAt(profile, rule, scratch, peaks, level);
            benchmark::DoNotOptimize(peaks.data());
        }
    } else {
        for (auto _ : bench) {
            FindProfilePeaks(profile, rule, scratch, peaks);
            benchmark::DoNotOptimize(peaks.data());
        }
    }
    perSiteStep(bench, double(n));
}
BENCHMARK(BM_BigRingPeaks)
    ->ArgNames({"sites", "level"})
    ->ArgsProduct({{100000, 1000000},
                   {-1, int(LatticeLevel::Baseline), int(LatticeLevel::Avx2), int(LatticeLevel::Avx512)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune
