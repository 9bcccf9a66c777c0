// Timing of the periodic box-ball system: one step of the ring with its
// carrier, and the soliton content of the same ring, on 1000 boxes holding
// 300 balls at random places.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/box_ball_carrier.h"
#include "model/box_ball_ring.h"
#include "model/box_ball_solitons.h"

namespace {

constexpr std::size_t kBoxes = 1000;
constexpr std::size_t kBalls = 300;

std::vector<std::uint8_t> randomRing() {
    std::vector<std::uint8_t> ring(kBoxes, 0);
    std::fill_n(ring.begin(), kBalls, std::uint8_t{1});
    std::mt19937 random(300);
    std::shuffle(ring.begin(), ring.end(), random);
    return ring;
}

// The ring keeps its balls for ever, so the steps simply follow one another.
// Arguments: the carrier capacity (0 for unbounded) and whether the load
// after each box is recorded, as a display would.
void BM_RingStep(benchmark::State& bench) {
    const int capacity = bench.range(0) == 0 ? lattirune::kUnboundedCapacity : int(bench.range(0));
    std::vector<std::uint8_t> ring = randomRing();
    std::vector<int> loads(bench.range(1) != 0 ? kBoxes : 0);
    for (auto _ : bench) {
        if (!lattirune::RingStep(ring, capacity, loads).ok()) {
            bench.SkipWithError("the ring step refused");
            break;
        }
        benchmark::DoNotOptimize(ring.data());
        benchmark::ClobberMemory();
    }
    bench.counters["steps"] = benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["balls"] = double(std::count(ring.begin(), ring.end(), std::uint8_t{1}));
}
BENCHMARK(BM_RingStep)
    ->Name("RingStep/1000 boxes, 300 balls")
    ->ArgNames({"capacity", "loads"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({3, 0})
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_RingSolitonContent(benchmark::State& bench) {
    const std::vector<std::uint8_t> ring = randomRing();
    for (auto _ : bench) benchmark::DoNotOptimize(lattirune::RingSolitonContent(ring));
    bench.counters["solitons"] = double(lattirune::RingSolitonContent(ring).lengths.size());
}
BENCHMARK(BM_RingSolitonContent)
    ->Name("RingSolitonContent/1000 boxes, 300 balls")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
