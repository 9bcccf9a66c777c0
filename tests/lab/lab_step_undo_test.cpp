// Stepping by hand, and taking the laboratory back to an earlier copy of itself.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "lab/lab.h"
#include "lab/lab_test_access.h"

namespace lattirune {
namespace {

// Comparing the cells beside the profile lets one check serve both the lattice rows and the
// box-ball rows.
bool sameProfileBits(const Lab& a, const Lab& b) {
    return a.model().profile.sameBytes(b.model().profile) && a.model().cells.sameBytes(b.model().cells);
}

// "4) Make 6 solitons", its preview drawn.
std::unique_ptr<Lab> sixSolitons() {
    // The tick after selectExample draws the pending preview and makes no lattice step, so the
    // laboratory comes back with a step count of 0.
    auto lab = std::make_unique<Lab>();
    (void)lab->selectExample(6);
    (void)lab->tick();
    return lab;
}

// One laboratory is stepped by hand three times and the other makes three ticks after "Go"; the
// profiles must agree to the last bit.
TEST(LabStepTest, StepsTickLikeARunWithoutTheTimer) {
    auto stepped = sixSolitons();
    auto run = sixSolitons();
    (void)run->go();
    for (int i = 0; i < 3; ++i) {
        const Outcome outcome = stepped->step();
        EXPECT_TRUE(outcome.ticked);
        EXPECT_TRUE(outcome.drewSticks);
        EXPECT_EQ(outcome.stop, StopReason::None);
        EXPECT_FALSE(stepped->controls().running) << "a step never leaves the timer on";
        (void)run->tick();
    }
    EXPECT_TRUE(sameProfileBits(*stepped, *run));
    EXPECT_EQ(stepped->model().tickCount, 15);  // five lattice steps a tick
    // The sums of the steps follow the sum the preview recorded.
    ASSERT_EQ(stepped->model().sumHistoryCount, 4);
    // The hand-stepped history still has the preview's sum at index 0, while "Go" began the other
    // one anew. Index 1 on the left therefore belongs with index 0 on the right, and so on up to 3
    // and 2.
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(stepped->model().sumHistory[t + 1], run->model().sumHistory[t]) << t;
    EXPECT_EQ(stepped->controls().shown.steps, run->controls().shown.steps);
    EXPECT_TRUE(stepped->controls().goEnabled);
}

// step() on a laboratory whose preview is still pending has to do two things in one call: draw the
// preview and then make one tick. The reference does them one by one, and both end at 5 steps.
TEST(LabStepTest, APendingPreviewIsDrawnBeforeTheStep) {
    Lab lab;
    (void)lab.selectExample(6);
    ASSERT_TRUE(lab.model().previewPending);
    auto reference = sixSolitons();  // the preview drawn, then one tick
    (void)reference->go();
    (void)reference->tick();

    (void)lab.step();
    EXPECT_FALSE(lab.model().previewPending);
    EXPECT_EQ(lab.model().tickCount, 5);
    EXPECT_TRUE(sameProfileBits(lab, *reference));
}

// Four ticks make 20 steps and the step adds 5, hence 25. The chart has four values because the
// run is closed and plotted before the extra step is made.
TEST(LabStepTest, AStepDuringARunEndsItAsStopDoes) {
    auto lab = sixSolitons();
    (void)lab->go();
    for (int i = 0; i < 4; ++i) (void)lab->tick();
    const Outcome outcome = lab->step();
    EXPECT_EQ(outcome.stop, StopReason::Stop);
    EXPECT_TRUE(outcome.chartReplotted);
    ASSERT_EQ(lab->controls().chart.values.size(), 4u) << "the chart holds the run before the step";
    EXPECT_EQ(lab->model().tickCount, 25);
    EXPECT_FALSE(lab->controls().running);
    EXPECT_TRUE(lab->controls().goEnabled);
    EXPECT_FALSE(lab->controls().stopEnabled);
}

TEST(LabStepTest, AStepReportsTheStopConditionItMeets) {
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    while (lab.model().tickCount < 4962) (void)lab.tick();
    (void)lab.stop();
    // The run was ended by hand at 4,962 steps, so the arrival in this outcome has to come from
    // step() itself.
    const Outcome outcome = lab.step();
    EXPECT_EQ(outcome.stop, StopReason::Arrival);
    EXPECT_EQ(lab.controls().shown.steps, 4962);
}

// Actions a user can take back, each from the laboratory a row's set-up leaves.
struct UndoCase {
    const char* what;
    std::function<void(Lab&)> setUp;
    std::function<void(Lab&)> action;
};

// Rows that edit the box-ball row turn the mode on in setUp, not in the action, so that what is
// taken back is the edit alone. An empty setUp starts from a new laboratory.
const UndoCase kUndoCases[] = {
    {"an example", [](Lab&) {}, [](Lab& lab) { (void)lab.selectExample(6); }},
    {"a builder button", [](Lab& lab) { (void)lab.selectExample(6); },
     [](Lab& lab) { (void)lab.builder(BuilderAction::Noise); }},
    {"random sticks", [](Lab&) {}, [](Lab& lab) { (void)lab.builder(BuilderAction::TwoSticks); }},
    {"a transform", [](Lab& lab) { (void)lab.selectExample(11); },
     [](Lab& lab) { (void)lab.applyTool(ProfileTool::ScaleUp); }},
    {"smoothing", [](Lab& lab) { (void)lab.selectExample(6); },
     [](Lab& lab) { (void)lab.applyTool(ProfileTool::Smooth100); }},
    {"a box-ball pattern", [](Lab& lab) { (void)lab.setBoxBallMode(true); },
     [](Lab& lab) { (void)lab.runPattern(6); }},
    {"a cell click", [](Lab& lab) { (void)lab.setBoxBallMode(true); },
     [](Lab& lab) { (void)lab.clickSquare(13); }},
    {"box-ball mode", [](Lab&) {}, [](Lab& lab) { (void)lab.setBoxBallMode(true); }},
    {"the periodic row", [](Lab& lab) { (void)lab.setBoxBallMode(true); },
     [](Lab& lab) { (void)lab.setPeriodicRow(true); }},
    {"the carrier capacity", [](Lab& lab) { (void)lab.setBoxBallMode(true); },
     [](Lab& lab) { (void)lab.setCarrierCapacity(3); }},
    {"an entered row", [](Lab& lab) { (void)lab.setBoxBallMode(true); },
     [](Lab& lab) { (void)lab.enterRow("110100111"); }},
    {"a coefficient button", [](Lab&) {},
     [](Lab& lab) { (void)lab.coefficientButton(Term::B, CoefficientAction::ZeroDiscriminant); }},
    {"a term switch", [](Lab&) {}, [](Lab& lab) { (void)lab.setTermDropped(Term::A, true); }},
    {"a typed input", [](Lab&) {}, [](Lab& lab) { (void)lab.typeInput(Input::PointCount, "45"); }},
    {"a spinner", [](Lab&) {}, [](Lab& lab) { (void)lab.spin(Spinner::KExponent, true); }},
    {"the flow", [](Lab&) {}, [](Lab& lab) { (void)lab.setFlowReversed(true); }},
    {"the travel-time set-up", [](Lab& lab) { (void)lab.selectExample(6); },
     [](Lab& lab) { (void)lab.travelTime(TravelTimeItem::PulsePair); }},
};

// Undo and redo are the same call: restore() with an earlier copy, then with a later one. Each row
// is taken there and back.
TEST(LabRestoreTest, UndoAndRedoGiveBackTheStateBitForBit) {
    for (const UndoCase& row : kUndoCases) {
        SCOPED_TRACE(row.what);
        auto lab = std::make_unique<Lab>();
        row.setUp(*lab);
        (void)lab->tick();
        // Copied after the tick, so a preview the set-up left pending is already drawn. Both
        // copies must stay unchanged from here on, as they are what the laboratory is compared
        // with.
        const auto before = std::make_unique<Lab>(*lab);
        row.action(*lab);
        const auto after = std::make_unique<Lab>(*lab);
        // Without this check a row whose action does nothing would pass the rest of the test.
        ASSERT_FALSE(after->sameUndoableState(*before)) << "the action changed nothing to take back";

        const Outcome undone = lab->restore(*before);
        EXPECT_TRUE(lab->sameUndoableState(*before));
        EXPECT_TRUE(sameProfileBits(*lab, *before));
        EXPECT_TRUE(undone.clearedSquare);
        EXPECT_TRUE(undone.changedInputs.all()) << "every input shows what came back";
        // Stopped and ready, with a preview that steps nothing.
        EXPECT_TRUE(lab->model().previewPending);
        EXPECT_TRUE(lab->controls().goEnabled);
        EXPECT_FALSE(lab->controls().stopEnabled);
        (void)lab->tick();
        // The tick after a restore only draws the preview: it must neither start a run nor move
        // the profile away from the copy.
        EXPECT_FALSE(lab->controls().running);
        EXPECT_TRUE(sameProfileBits(*lab, *before));

        (void)lab->restore(*after);
        // The redo also starts from a laboratory that has ticked since the undo, so restore()
        // cannot count on being called straight after another restore.
        EXPECT_TRUE(lab->sameUndoableState(*after));
        EXPECT_TRUE(sameProfileBits(*lab, *after));
    }
}

// sameUndoableState() decides what is worth a step of undo. "Go", "Stop" and the log graph setting
// leave it equal, so they need none; a tick moves the profile and makes it differ.
TEST(LabRestoreTest, RunsAndFilesAreNotStepsToTakeBack) {
    auto lab = sixSolitons();
    const auto start = std::make_unique<Lab>(*lab);
    (void)lab->go();
    EXPECT_TRUE(lab->sameUndoableState(*start)) << "Go sets counters only";
    (void)lab->stop();
    (void)lab->setShowLogGraph(false);
    EXPECT_TRUE(lab->sameUndoableState(*start));
    (void)lab->go();
    (void)lab->tick();
    EXPECT_FALSE(lab->sameUndoableState(*start)) << "a tick moves the profile";
}

// restore() brings back the profile and the step count but leaves the record of the last run
// alone: after seven ticks the seven sums, the chart drawn from them and recordTick are all still
// there.
TEST(LabRestoreTest, TheRecordOfTheLastRunAndTheRecorderStay) {
    auto lab = sixSolitons();
    const auto start = std::make_unique<Lab>(*lab);
    (void)lab->go();
    for (int i = 0; i < 7; ++i) (void)lab->tick();
    (void)lab->stop();
    // Set by hand after the copy was made, so a value brought back from the copy would show.
    LabTestAccess::model(*lab).recordTick = 113;
    // Index 6 is the seventh and last sum. It is read before the restore, to be compared after it.
    const double lastSum = lab->model().sumHistory[6];

    (void)lab->restore(*start);
    EXPECT_TRUE(sameProfileBits(*lab, *start));
    EXPECT_EQ(lab->model().tickCount, 0) << "the step count comes back with the profile";
    EXPECT_EQ(lab->model().sumHistoryCount, 7);
    EXPECT_EQ(lab->model().sumHistory[6], lastSum);
    EXPECT_EQ(lab->controls().chart.values.size(), 7u);
    EXPECT_EQ(lab->model().recordTick, 113);
}

// restore() is called here with the run still on. It has to end the run itself, as the next tick
// would otherwise step the restored profile.
TEST(LabRestoreTest, ARunThatIsGoingOnStops) {
    auto lab = sixSolitons();
    const auto start = std::make_unique<Lab>(*lab);
    (void)lab->go();
    (void)lab->tick();
    (void)lab->restore(*start);
    (void)lab->tick();  // the preview
    EXPECT_FALSE(lab->controls().running);
    EXPECT_TRUE(lab->controls().goEnabled);
    EXPECT_TRUE(sameProfileBits(*lab, *start));
}

}  // namespace
}  // namespace lattirune
