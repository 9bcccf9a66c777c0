// The costs a user action pays for the undo history and the experiment files:
// the copy of the laboratory taken before an action, the comparison that
// decides whether it was a step, the restore of an undo, and an experiment
// of 199 sites written and read back.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "lab/lab.h"
#include "storage/experiment_file.h"

namespace lattirune {
namespace {

// "4) Make 6 solitons" after a run of 10,000 ticks: a full sum history.
std::unique_ptr<Lab> ranLab() {
    auto lab = std::make_unique<Lab>();
    (void)lab->selectExample(6);
    (void)lab->tick();
    (void)lab->go();
    for (int i = 0; i < 10000; ++i) (void)lab->tick();
    (void)lab->stop();
    return lab;
}

void BM_UndoSnapshotCopy(benchmark::State& state) {
    const auto lab = ranLab();
    for (auto _ : state) {
        auto copy = std::make_shared<const Lab>(*lab);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_UndoSnapshotCopy)->Unit(benchmark::kMicrosecond);

void BM_UndoSameStateCheck(benchmark::State& state) {
    const auto lab = ranLab();
    const auto copy = std::make_unique<Lab>(*lab);
    for (auto _ : state) benchmark::DoNotOptimize(lab->sameUndoableState(*copy));
}
BENCHMARK(BM_UndoSameStateCheck)->Unit(benchmark::kMicrosecond);

void BM_UndoRestore(benchmark::State& state) {
    const auto lab = ranLab();
    const auto snapshot = std::make_unique<Lab>(*lab);
    (void)lab->applyTool(ProfileTool::ScaleUp);
    for (auto _ : state) benchmark::DoNotOptimize(lab->restore(*snapshot));
}
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMicrosecond);

void BM_ExperimentWriteAndRead199Sites(benchmark::State& state) {
    auto lab = ranLab();
    (void)lab->typeInput(Input::PointCount, "199");
    (void)lab->builder(BuilderAction::Noise);
    const Experiment experiment = lab->experiment();
    for (auto _ : state) {
        const ExperimentReadResult read = readExperiment(writeExperiment(experiment));
        benchmark::DoNotOptimize(read.experiment.has_value());
    }
}
BENCHMARK(BM_ExperimentWriteAndRead199Sites)->Unit(benchmark::kMicrosecond);

// Files an experiment reader must refuse in time linear in their size: an
// object of many keys (the repeat check) and a list of millions of values
// (kept only as far as a profile goes). Arguments: keys or values.
std::string manyKeysFile(std::int64_t keys) {
    std::string text = "{\"run\": {";
    for (std::int64_t i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
    return text + "\"last\": 0}}";
}

std::string longListFile(std::int64_t values) {
    std::string text = "{\"profile\": [";
    for (std::int64_t i = 0; i < values; ++i) text += i ? ",0" : "0";
    return text + "]}";
}

void BM_ExperimentReadManyKeys(benchmark::State& state) {
    const std::string text = manyKeysFile(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(readExperiment(text).error.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExperimentReadManyKeys)
    ->RangeMultiplier(4)
    ->Range(10000, 250000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ExperimentReadLongList(benchmark::State& state) {
    const std::string text = longListFile(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(readExperiment(text).error.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExperimentReadLongList)
    ->RangeMultiplier(4)
    ->Range(100000, 2000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lattirune
