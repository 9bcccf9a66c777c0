// A new experiment leaves nothing of the last one's measurements behind, and
// every count of steps the laboratory hands out agrees with the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "storage/experiment_file.h"
#include "storage/state_file.h"

namespace lattirune {
namespace {

constexpr int kSixSolitons = 6;  // "4) Make 6 solitons"
constexpr int kKdV = 11;         // "5) Korteweg–de Vries eq."

// "4) Make 6 solitons" run for a while and stopped: tracks, space-time rows,
// sums and a plotted chart, all of that run.
// Long enough for the tracks to outlive the noise rule's shortest track.
constexpr int kTicks = 120;

void measureARun(Lab& lab) {
    lab.setTracking(true);
    lab.setSpaceTimeRecording(true);
    (void)lab.selectExample(kSixSolitons);
    (void)lab.tick();
    (void)lab.go();
    for (int i = 0; i < kTicks; ++i) (void)lab.tick();
    (void)lab.stop();
}

struct Action {
    const char* name;
    std::function<Outcome(Lab&)> run;
    bool newExperiment;
};

const Action kActions[] = {
    {"an example chosen", [](Lab& lab) { return lab.selectExample(kKdV); }, true},
    {"the same example run again", [](Lab& lab) { return lab.runExample(kSixSolitons); }, true},
    {"the det. time set-up", [](Lab& lab) { return lab.travelTime(TravelTimeItem::SinglePulse); }, true},
    {"a box-ball pattern", [](Lab& lab) { return lab.runPattern(2); }, true},
    {"a typed row", [](Lab& lab) { return lab.enterRow("1110011010"); }, true},
    {"a state file read",
     [](Lab& lab) {
         const Lab fresh;
         const std::vector<std::uint8_t> bytes = EncodeState(fresh.model());
         return lab.loadState(bytes, "data.cfg");
     },
     true},
    {"an experiment opened", [](Lab& lab) { return lab.loadExperiment(Lab().experiment()); }, true},
    // Changes to the same experiment keep what it measured.
    {"\"A*=\" typed", [](Lab& lab) { return lab.typeInput(Input::VerticalScale, "150"); }, false},
    {"\"Stop\" again", [](Lab& lab) { return lab.stop(); }, false},
    {"a coefficient button",
     [](Lab& lab) { return lab.coefficientButton(Term::A, CoefficientAction::Multiply); }, false},
    {"a state file refused",
     [](Lab& lab) {
         const std::vector<std::uint8_t> bytes(5, 0);
         return lab.loadState(bytes, "data.cfg");
     },
     false},
    {"a row refused", [](Lab& lab) { return lab.enterRow("10x"); }, false},
};

TEST(LabFreshPanelsTest, ANewExperimentClearsWhatTheLastOneMeasured) {
    for (const Action& action : kActions) {
        SCOPED_TRACE(action.name);
        auto lab = std::make_unique<Lab>();
        measureARun(*lab);
        const std::size_t tracks = lab->tracker().tracks().size();
        const std::size_t rows = lab->spaceTime().size();
        const std::size_t sums = std::size_t(lab->model().sumHistoryCount);
        ASSERT_GT(tracks, 0u);
        ASSERT_EQ(rows, std::size_t(kTicks));
        ASSERT_EQ(sums, std::size_t(kTicks));  // one a tick since "Go"
        ASSERT_EQ(lab->controls().chart.values.size(), std::size_t(kTicks));

        const Outcome outcome = action.run(*lab);
        EXPECT_EQ(outcome.experimentBegan, action.newExperiment);
        if (action.newExperiment) {
            EXPECT_TRUE(lab->tracker().tracks().empty());
            EXPECT_EQ(lab->spaceTime().size(), 0u);
            EXPECT_EQ(lab->model().sumHistoryCount, 0);
            EXPECT_TRUE(lab->sumSteps().empty());
            EXPECT_TRUE(outcome.chartReplotted);
            EXPECT_TRUE(lab->controls().chart.values.empty());
            EXPECT_EQ(lab->boxBallReadout().step, 0);
        } else {
            EXPECT_EQ(lab->tracker().tracks().size(), tracks);
            EXPECT_EQ(lab->spaceTime().size(), rows);
            EXPECT_EQ(std::size_t(lab->model().sumHistoryCount), sums);
            EXPECT_EQ(lab->controls().chart.values.size(), sums);
        }
    }
}

TEST(LabFreshPanelsTest, ANewExperimentStartsItsOwnMeasurements) {
    Lab lab;
    measureARun(lab);
    (void)lab.selectExample(kKdV);
    (void)lab.tick();  // the preview
    (void)lab.go();
    for (int i = 0; i < 5; ++i) (void)lab.tick();
    EXPECT_EQ(lab.spaceTime().size(), 5u);
    EXPECT_EQ(lab.spaceTime().step(0), lab.model().stepsPerTick);
    (void)lab.stop();
    EXPECT_EQ(lab.controls().chart.values.size(), 5u) << "the chart holds this run's sums only";
}

// A row long enough that no ball leaves it within the run.
constexpr const char* kLongRow = "1110110100000000000000000000000000000000";

TEST(LabFreshPanelsTest, BoxBallStepsAreCountedFromGo) {
    Lab lab;
    (void)lab.setBoxBallMode(true);
    (void)lab.tick();
    ASSERT_TRUE(lab.enterRow(kLongRow).messages.empty());
    (void)lab.tick();  // the preview
    EXPECT_EQ(lab.boxBallSteps(), 0);
    (void)lab.go();
    for (int step = 1; step <= 9; ++step) {
        const Outcome outcome = lab.tick();
        ASSERT_TRUE(outcome.ticked);
        EXPECT_EQ(lab.boxBallSteps(), step);
        EXPECT_EQ(lab.boxBallReadout().step, step) << "the panel";
        EXPECT_EQ(lab.runStep(), step);
    }
    EXPECT_EQ(lab.model().tickCount, 0) << "the automaton leaves the lattice's count alone";
    (void)lab.stop();
    EXPECT_EQ(lab.boxBallSteps(), 9) << "\"Stop\" keeps the count";
    // A new row is a new experiment: its count starts at 0.
    ASSERT_TRUE(lab.enterRow(kLongRow).messages.empty());
    EXPECT_EQ(lab.boxBallSteps(), 0);
}

TEST(LabFreshPanelsTest, TheRowsNotesAndBallsGoWithTheirMode) {
    // Two balls leave the open row at its first step, two stay.
    const auto ballsLeft = [](Lab& lab) {
        (void)lab.setBoxBallMode(true);
        (void)lab.tick();
        ASSERT_TRUE(lab.enterRow("1100000011").messages.empty());
        (void)lab.tick();
        (void)lab.go();
        (void)lab.tick();
        ASSERT_TRUE(lab.boxBallReadout().hasExit);
    };

    Lab lab;
    ballsLeft(lab);
    const Outcome off = lab.setBoxBallMode(false);
    EXPECT_TRUE(off.clearedSquare);
    EXPECT_TRUE(off.drewSticks) << "the square shows the profile again";
    EXPECT_FALSE(lab.boxBallReadout().hasExit);
    EXPECT_EQ(lab.boxBallReadout().step, 0);
    EXPECT_EQ(lab.boxBallReadout().loadStep, 0);
    // Switching off a mode that was off draws nothing.
    const Outcome again = lab.setBoxBallMode(false);
    EXPECT_FALSE(again.clearedSquare || again.drewSticks);

    // No ball leaves a ring: the open row's note goes when the ring comes.
    Lab ring;
    ballsLeft(ring);
    (void)ring.setPeriodicRow(true);
    EXPECT_FALSE(ring.boxBallReadout().hasExit);
    EXPECT_EQ(ring.boxBallReadout().step, 1) << "the steps made still count";
}

TEST(LabFreshPanelsTest, EachSumKnowsTheStepItWasTakenAt) {
    Lab lab;
    (void)lab.selectExample(kSixSolitons);
    (void)lab.tick();
    (void)lab.typeInput(Input::StepsPerTick, "10");
    (void)lab.go();
    for (int i = 0; i < 3; ++i) (void)lab.tick();
    (void)lab.typeInput(Input::StepsPerTick, "3");
    for (int i = 0; i < 2; ++i) (void)lab.tick();
    // A sum is taken as a tick begins: before its steps.
    const std::vector<std::int64_t> expected = {0, 10, 20, 30, 33};
    EXPECT_EQ(std::vector<std::int64_t>(lab.sumSteps().begin(), lab.sumSteps().end()), expected);
    EXPECT_EQ(lab.model().sumHistoryCount, 5);
    EXPECT_EQ(lab.model().tickCount, 36);

    // Box-ball sums count the automaton's steps.
    (void)lab.setBoxBallMode(true);
    (void)lab.tick();
    ASSERT_TRUE(lab.enterRow(kLongRow).messages.empty());
    (void)lab.tick();
    (void)lab.go();
    for (int i = 0; i < 3; ++i) (void)lab.tick();
    EXPECT_EQ(std::vector<std::int64_t>(lab.sumSteps().begin(), lab.sumSteps().end()),
              (std::vector<std::int64_t>{0, 1, 2}));
}

}  // namespace
}  // namespace lattirune
