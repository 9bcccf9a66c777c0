// Box-ball rows far beyond the laboratory's: the packed step on 10^7 boxes
// (open row, carriers of small and large capacity, the ring), and the
// one-pass soliton content of a row with one long block and of 10^7 runs.
// "box-steps/s" is boxes times steps per second of CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/box_ball_carrier.h"
#include "model/box_ball_solitons.h"
#include "model/packed_box_ball.h"
#include "model/soliton_count.h"

namespace {

constexpr std::size_t kBigRow = 10'000'000;

// `boxes` boxes, `share` of them (exactly) holding a ball at random places.
std::vector<std::uint8_t> randomCells(std::size_t boxes, double share, unsigned seed) {
    std::vector<std::uint8_t> cells(boxes, 0);
    std::fill_n(cells.begin(), std::size_t(double(boxes) * share), std::uint8_t{1});
    std::mt19937_64 random(seed);
    std::shuffle(cells.begin(), cells.end(), random);
    return cells;
}

std::int64_t capacityArgument(const benchmark::State& bench) {
    return bench.range(0) == 0 ? lattirune::kUnboundedCapacity : bench.range(0);
}

// With --benchmark_repetitions the fastest repetition is the figure to
// quote: on a shared machine the others measure the neighbours as well.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The rate for the median; its inverse, seconds per box-step, for the "min"
// statistic, which is then the fastest repetition (the minimum of a rate is
// the slowest).
void reportBoxSteps(benchmark::State& bench, std::size_t boxes) {
    const double boxSteps = double(bench.iterations()) * double(boxes);
    bench.counters["box-steps/s"] = benchmark::Counter(boxSteps, benchmark::Counter::kIsRate);
    bench.counters["s/box-step"] =
        benchmark::Counter(boxSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: the carrier's capacity (0 for none) and the percentage of boxes
// that hold a ball. At half density the unbounded carrier's load grows like
// the square root of the boxes passed and soon stays far from 0, where whole
// words flip at once; below it the load keeps coming back to 0 and the
// words go a byte at a time. The open row loses only the few balls that
// reach its end in the steps measured; the steps simply follow one another.
void BM_PackedOpenRow(benchmark::State& bench) {
    const std::int64_t capacity = capacityArgument(bench);
    lattirune::PackedRow row = lattirune::PackRow(randomCells(kBigRow, double(bench.range(1)) / 100, 1));
    for (auto _ : bench) {
        benchmark::DoNotOptimize(lattirune::PackedRowSteps(row, capacity));
        benchmark::ClobberMemory();
    }
    reportBoxSteps(bench, row.boxes);
    bench.counters["balls"] = double(lattirune::PackedBallCount(row));
}
BENCHMARK(BM_PackedOpenRow)
    ->Name("PackedStep/open row/10^7 boxes")
    ->ArgNames({"capacity", "percent"})
    ->ArgsProduct({{0, 3, 20, 100}, {45, 50}})
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

// The ring keeps its balls: 45 % of the boxes.
void BM_PackedRing(benchmark::State& bench) {
    const std::int64_t capacity = capacityArgument(bench);
    lattirune::PackedRow ring = lattirune::PackRow(randomCells(kBigRow, 0.45, 2));
    for (auto _ : bench) {
        if (!lattirune::PackedRingSteps(ring, capacity).empty()) {
            bench.SkipWithError("the ring step refused");
            break;
        }
        benchmark::ClobberMemory();
    }
    reportBoxSteps(bench, ring.boxes);
}
BENCHMARK(BM_PackedRing)
    ->Name("PackedStep/ring/10^7 boxes")
    ->ArgName("capacity")
    ->Arg(0)
    ->Arg(3)
    ->Arg(20)
    ->Arg(100)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

// What `print solitons` computes, on 10^5 boxes: a block of a third of the
// row, then random boxes at half density.
void BM_ContentWithLongBlock(benchmark::State& bench) {
    constexpr std::size_t kBoxes = 100'000;
    std::vector<std::uint8_t> cells = randomCells(kBoxes, 0.5, 3);
    std::fill_n(cells.begin(), kBoxes / 3, std::uint8_t{1});
    for (auto _ : bench) benchmark::DoNotOptimize(lattirune::SolitonContent(cells));
    bench.counters["longest"] = double(lattirune::SolitonContent(cells).back());
}
BENCHMARK(BM_ContentWithLongBlock)
    ->Name("SolitonContent/10^5 boxes, a third one block")
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

// 10^7 runs of 1 ... 59 boxes (about 3 * 10^8 boxes).
void BM_ContentOfRuns(benchmark::State& bench) {
    std::vector<std::int64_t> runs(10'000'000);
    std::mt19937_64 random(4);
    std::uniform_int_distribution<std::int64_t> length(1, 59);
    std::int64_t boxes = 0;
    for (std::int64_t& run : runs) boxes += run = length(random);
    std::size_t solitons = 0;
    for (auto _ : bench) {
        const std::vector<std::int64_t> content = lattirune::SolitonContentOfRuns(runs);
        solitons = content.size();
        benchmark::DoNotOptimize(content.data());
    }
    bench.counters["boxes"] = double(boxes);
    bench.counters["solitons"] = double(solitons);
}
BENCHMARK(BM_ContentOfRuns)
    ->Name("SolitonContentOfRuns/10^7 runs")
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
