// Cost of following solitons: one observe call per tick of a run, which must
// stay far below the 80 ... 400 microseconds that a tick spends drawing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "analysis/soliton_tracker.h"
#include "model/box_ball.h"
#include "model/box_ball_ring.h"
#include "model/lattice.h"
#include "model/model_state.h"
#include "tracker_floor.h"

namespace {

using lattirune::ModelState;
using lattirune::SolitonTracker;

constexpr int kSites = 1024;
constexpr int kFrames = 512;

// Ticks of a real run on the longest ring: six pulses of the usual heights
// spread round it, twenty steps per tick. The frames are made once, so that
// the timing holds the tracker only; after the last frame the tracker is
// reset and the run starts again (one call in 512 pays for six new tracks).
const std::vector<double>& latticeFrames() {
    static const std::vector<double> frames = [] {
        auto state = std::make_unique<ModelState>();
        state->pointCount = kSites;
        state->smallCMode = true;
        state->dropA = true;
        state->coefA = 0.0;
        state->stepsPerTick = 20;
        const double heights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
        for (int k = 0; k < 6; ++k) state->profile[(k * kSites) / 6] = heights[k];
        std::vector<double> out(std::size_t(kSites) * kFrames);
        for (int f = 0; f < kFrames; ++f) {
            std::copy_n(state->profile.data(), kSites, out.begin() + std::ptrdiff_t(f) * kSites);
            lattirune::LatticeStep(*state);
        }
        return out;
    }();
    return frames;
}

void BM_ObserveProfile(benchmark::State& bench) {
    const std::vector<double>& frames = latticeFrames();
    SolitonTracker tracker;
    int frame = 0;
    std::size_t tracked = 0;
    for (auto _ : bench) {
        if (frame == kFrames) {
            frame = 0;
            tracked = tracker.tracks().size();
            tracker.reset();
        }
        tracker.observe(std::span<const double>(frames.data() + std::size_t(frame) * kSites, kSites),
                        std::int64_t(frame) * 20);
        ++frame;
    }
    bench.counters["tracks per run"] = double(tracked);
    bench.counters["bytes per point"] = double(sizeof(lattirune::TrackPoint));
}
BENCHMARK(BM_ObserveProfile)->Name("Tracker/observe 1024 sites, 6 pulses")->Unit(benchmark::kMicrosecond);

// The box-ball row of 1024 boxes with blocks of 1 ... 6 balls, longest at
// the back so that they overtake each other; restarted before the longest
// reaches the end.
void BM_ObserveCells(benchmark::State& bench) {
    constexpr int kSteps = 100;
    static const std::vector<std::uint8_t> frames = [] {
        auto state = std::make_unique<ModelState>();
        state->pointCount = kSites;
        int at = 10;
        for (int length = 6; length >= 1; --length) {
            for (int i = 0; i < length; ++i) state->cells[at + i] = 1;
            at += 2 * length + 60;
        }
        std::vector<std::uint8_t> out(std::size_t(kSites) * kSteps);
        for (int s = 0; s < kSteps; ++s) {
            std::copy_n(state->cells.data(), kSites, out.begin() + std::ptrdiff_t(s) * kSites);
            lattirune::BoxBallStep(*state);
        }
        return out;
    }();
    SolitonTracker tracker;
    int step = 0;
    for (auto _ : bench) {
        if (step == kSteps) {
            step = 0;
            tracker.reset();
        }
        tracker.observeCells(
            std::span<const std::uint8_t>(frames.data() + std::size_t(step) * kSites, kSites), step);
        ++step;
    }
}
BENCHMARK(BM_ObserveCells)->Name("Tracker/observeCells 1024 boxes, 6 blocks")->Unit(benchmark::kMicrosecond);

// The laboratory's periodic row of 1000 boxes with 300 balls at random
// places (about 200 blocks, of which about a quarter are in contact with a
// neighbour at any step): 1000 ring steps, made once.
constexpr std::size_t kRingBoxes = 1000;
constexpr int kRingSteps = 1000;
std::span<const std::uint8_t> randomRingFrame(int step) {
    static const std::vector<std::uint8_t> frames = [] {
        std::vector<std::uint8_t> ring(kRingBoxes, 0);
        std::fill_n(ring.begin(), 300, std::uint8_t{1});
        std::mt19937 random(300);
        std::shuffle(ring.begin(), ring.end(), random);
        std::vector<std::uint8_t> out(kRingBoxes * kRingSteps);
        for (int s = 0; s < kRingSteps; ++s) {
            std::copy(ring.begin(), ring.end(), out.begin() + std::ptrdiff_t(s) * std::ptrdiff_t(kRingBoxes));
            (void)lattirune::RingStep(ring);
        }
        return out;
    }();
    return {frames.data() + std::size_t(step) * kRingBoxes, kRingBoxes};
}

// The tracker alone on those frames, fed in a loop, restarting the tracker
// after the last. To be compared with "RingStep/1000 boxes, 300 balls", the
// step that makes one such frame.
void BM_ObserveCellsRandomRing(benchmark::State& bench) {
    SolitonTracker tracker;
    int step = 0;
    std::size_t alive = 0;
    for (auto _ : bench) {
        if (step == kRingSteps) {
            step = 0;
            tracker.reset();
        }
        tracker.observeCells(randomRingFrame(step), step, true);
        ++step;
    }
    for (const auto& t : tracker.tracks()) alive += t.alive ? 1 : 0;
    bench.counters["tracks alive"] = double(alive);
}
BENCHMARK(BM_ObserveCellsRandomRing)
    ->Name("Tracker/observeCells 1000-box ring, 300 random balls")
    ->Unit(benchmark::kMicrosecond);

// The floor under the bench above (see tracker_floor.h): the same frames'
// blocks found, and each of the tracker's own sightings of them taken into
// its track's fits, as the tracker must at the least. A block is isolated
// when the gap in front of it is at least its length and the gap behind at
// least the length of the block behind (the tracker's contact rule).
void BM_ObserveCellsRandomRingFloor(benchmark::State& bench) {
    static const auto calls = [] {
        SolitonTracker tracker;
        std::vector<std::vector<lattirune::SolitonPeak>> peaks(kRingSteps);
        for (int s = 0; s < kRingSteps; ++s) {
            tracker.observeCells(randomRingFrame(s), s, true);
            lattirune::FindBallBlocks(randomRingFrame(s), peaks[std::size_t(s)], true);
        }
        const double n = kRingBoxes;
        const auto gapAfter = [n](const std::vector<lattirune::SolitonPeak>& blocks, std::size_t i) {
            const auto& a = blocks[i];
            const auto& b = blocks[(i + 1) % blocks.size()];
            double distance = b.position - a.position;
            if (distance <= 0.0) distance += n;
            return distance - 0.5 * (a.amplitude + b.amplitude);
        };
        const auto isolated = [&](const std::vector<lattirune::SolitonPeak>& blocks, std::size_t i) {
            const std::size_t behind = (i + blocks.size() - 1) % blocks.size();
            return gapAfter(blocks, i) >= blocks[i].amplitude &&
                   gapAfter(blocks, behind) >= blocks[behind].amplitude;
        };
        return lattirune::FloorCalls(tracker.tracks(), peaks, 1, n, isolated);
    }();
    lattirune::TrackerFloor floor(calls);
    std::vector<lattirune::SolitonPeak> blocks;
    int step = 0;
    for (auto _ : bench) {
        if (step == kRingSteps) {
            step = 0;
            floor.reset();
        }
        lattirune::FindBallBlocks(randomRingFrame(step), blocks, true);
        benchmark::DoNotOptimize(floor.take(calls[std::size_t(step)], false));
        ++step;
    }
    std::size_t sightings = 0;
    std::size_t isolated = 0;
    for (const auto& call : calls) {
        sightings += call.size();
        for (const auto& s : call) isolated += s.isolated ? 1 : 0;
    }
    bench.counters["sightings per call"] = double(sightings) / kRingSteps;
    bench.counters["isolated per call"] = double(isolated) / kRingSteps;
}
BENCHMARK(BM_ObserveCellsRandomRingFloor)
    ->Name("Tracker/floor of observeCells 1000-box ring, 300 random balls")
    ->Unit(benchmark::kMicrosecond);

// The report after a run of 512 ticks: six tracks of 512 points each.
void BM_TracksReport(benchmark::State& bench) {
    const std::vector<double>& frames = latticeFrames();
    SolitonTracker tracker;
    for (int frame = 0; frame < kFrames; ++frame)
        tracker.observe(std::span<const double>(frames.data() + std::size_t(frame) * kSites, kSites),
                        std::int64_t(frame) * 20);
    std::size_t points = 0;
    for (auto _ : bench) {
        const auto tracks = tracker.tracks();
        points = 0;
        for (const auto& t : tracks) points += t.points.size();
        benchmark::DoNotOptimize(points);
    }
    bench.counters["points"] = double(points);
}
BENCHMARK(BM_TracksReport)->Name("Tracker/tracks() report")->Unit(benchmark::kMicrosecond);

}  // namespace
