// Cost of computing solitary waves: one wave of "4) Make 6 solitons" (the
// menu item's wait), one KdV wave on a raised background (a long, coarse
// grid), and the Solitons window's curve of twelve waves, which it computes
// apart from the window.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/solitary_wave.h"

namespace {

using lattirune::WaveEquation;

WaveEquation sixSolitons() {
    WaveEquation eq;
    eq.b = 1.0 / 21.0;
    eq.c = std::exp(-20.0);
    return eq;
}

void BM_SolitaryWaveSixSolitons(benchmark::State& state) {
    const WaveEquation eq = sixSolitons();
    for (auto _ : state) benchmark::DoNotOptimize(lattirune::SolveSolitaryWave(eq, 1.0).wave.speed);
}
BENCHMARK(BM_SolitaryWaveSixSolitons)->Unit(benchmark::kMillisecond);

void BM_SolitaryWaveRaisedBackground(benchmark::State& state) {
    WaveEquation eq;
    eq.b = 1.0 / 21.0;
    eq.background = 0.1;
    for (auto _ : state) benchmark::DoNotOptimize(lattirune::SolveSolitaryWave(eq, 0.05).wave.speed);
}
BENCHMARK(BM_SolitaryWaveRaisedBackground)->Unit(benchmark::kMillisecond);

void BM_SolitaryWaveCurve(benchmark::State& state) {
    const WaveEquation eq = sixSolitons();
    std::vector<double> heights;
    for (int k = 1; k <= 12; ++k) heights.push_back(2.8 * k / 12);
    for (auto _ : state) benchmark::DoNotOptimize(lattirune::SolitaryWaveFamily(eq, heights).waves.size());
}
BENCHMARK(BM_SolitaryWaveCurve)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
