// A laboratory saved as an experiment and opened in another one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "storage/experiment_file.h"

namespace lattirune {
namespace {

// A named way to bring a new Lab into a state worth saving; the name appears in the trace of a
// failure.
struct SavedState {
    const char* what;
    std::function<void(Lab&)> setUp;
};

// The states cover what a file could easily lose: a run under way, switches away from their
// defaults, box-ball settings, a negative zero, and doubles that are not finite.
const SavedState kStates[] = {
    {"start-up", [](Lab&) {}},
    {"six solitons after a run",
     [](Lab& lab) {
         (void)lab.selectExample(6);
         (void)lab.tick();
         (void)lab.go();
         for (int i = 0; i < 30; ++i) (void)lab.tick();
         (void)lab.stop();
     }},
    // A negative zero b, two terms off and twenty random sites.
    {"8) Rand A eqw V", [](Lab& lab) { (void)lab.selectExample(16); }},
    {"det time (2) while it runs, flow reversed, negatives kept",
     [](Lab& lab) {
         (void)lab.setFlowReversed(true);
         (void)lab.setAllowNegative(true);
         (void)lab.travelTime(TravelTimeItem::PulsePair);
         // There is no stop afterwards, so the experiment is taken from a Lab in the middle of its
         // run.
         for (int i = 0; i < 10; ++i) (void)lab.tick();
     }},
    {"box-ball cells, the log graph, factor 2",
     [](Lab& lab) {
         (void)lab.setBoxBallMode(true);
         (void)lab.runPattern(6);
         (void)lab.clickSquare(200);
         (void)lab.setShowLogGraph(true);
         (void)lab.setAdjustIndex(2);
     }},
    {"a box-ball ring with a carrier of 2",
     [](Lab& lab) {
         (void)lab.setBoxBallMode(true);
         (void)lab.setPeriodicRow(true);
         (void)lab.setCarrierCapacity(2);
         (void)lab.enterRow("1101000111");
     }},
    {"numbers JSON has no text for",
     [](Lab& lab) {
         (void)lab.typeInput(Input::PointCount, "4");
         // These values are written straight into the model. N was set to 4 before, so the four
         // entries are the whole profile: NaN, both infinities and the smallest positive double.
         LabTestAccess::model(lab).profile[0] = std::numeric_limits<double>::quiet_NaN();
         LabTestAccess::model(lab).profile[1] = HUGE_VAL;
         LabTestAccess::model(lab).profile[2] = -HUGE_VAL;
         LabTestAccess::model(lab).profile[3] = 4.9e-324;
         (void)lab.typeInput(Input::BaselineOffset, "-inf");
         (void)lab.typeInput(Input::StickSite3, "-32768");
     }},
};

// Each state goes from a Lab to text, back to an Experiment and into a second Lab, whose own
// experiment is written out again. Equal texts then cover every field the file holds, and the
// checks after that look at the model itself.
TEST(LabExperimentTest, EveryFieldComesBackInAnotherLaboratory) {
    for (const SavedState& state : kStates) {
        SCOPED_TRACE(state.what);
        auto lab = std::make_unique<Lab>();
        state.setUp(*lab);
        Experiment saved = lab->experiment();
        // A line break, quotes and letters outside ASCII each need care when written as JSON.
        saved.note = "first line\nsecond \"quoted\" line, \u00e9t\u00e9";
        const std::string text = writeExperiment(saved);

        const ExperimentReadResult read = readExperiment(text);
        // Must stop the test on failure, because the optional is dereferenced below.
        ASSERT_TRUE(read.experiment.has_value()) << read.error;
        auto other = std::make_unique<Lab>();
        (void)other->selectExample(1);  // something else to overwrite
        const Outcome outcome = other->loadExperiment(*read.experiment);

        Experiment again = other->experiment();
        EXPECT_EQ(read.experiment->note, saved.note);
        // The note is compared on its own above and then put in by hand, so the text comparison
        // does not depend on the second Lab handing it back.
        again.note = saved.note;
        EXPECT_EQ(writeExperiment(again), text);
        const int n = lab->model().pointCount;
        // Bytes are compared because a NaN in the profile would differ from itself under ==, and a
        // lost minus sign on a zero would go unseen. Only the first N entries are covered.
        EXPECT_EQ(std::memcmp(other->model().profile, lab->model().profile, sizeof(double) * std::size_t(n)),
                  0);
        EXPECT_EQ(std::memcmp(other->model().cells, lab->model().cells, std::size_t(n)), 0);
        EXPECT_EQ(other->model().sitePitch, lab->model().sitePitch);
        EXPECT_EQ(other->model().discriminant, lab->model().discriminant);

        // Opened means ready, with a preview of what came.
        EXPECT_TRUE(outcome.clearedSquare);
        EXPECT_TRUE(other->model().previewPending);
        EXPECT_TRUE(other->controls().goEnabled);
        EXPECT_FALSE(other->controls().stopEnabled);
        // The count starts again from 0, even for a state saved after many ticks.
        EXPECT_EQ(other->model().tickCount, 0);
    }
}

// Opening an experiment must refresh the texts and spinners as well as the model. N and the steps
// per tick come from example 6, while the level and the sticks are changed in the Experiment
// before it is loaded.
TEST(LabExperimentTest, TheInputsShowWhatWasOpened) {
    auto lab = std::make_unique<Lab>();
    (void)lab->selectExample(6);
    Experiment e = lab->experiment();
    e.constLevel = 0.25;
    // A site of -1 means no stick, so only sticks 0 and 2 stand here.
    e.stickSite = {3, -1, 7, -1, -1, -1};
    e.stickHeight = {1, 0, 300, 0, 0, 0};  // a low stick stays as it was saved
    auto other = std::make_unique<Lab>();
    (void)other->loadExperiment(e);
    const auto& inputs = other->controls().inputs;
    EXPECT_EQ(inputs[std::size_t(Input::PointCount)], "50");
    EXPECT_EQ(inputs[std::size_t(Input::StepsPerTick)], "5");
    EXPECT_EQ(inputs[std::size_t(Input::ConstLevel)], "0.25");
    EXPECT_EQ(inputs[std::size_t(Input::StickSite0)], "3");
    EXPECT_EQ(inputs[std::size_t(Input::StickHeight2)], "300");
    EXPECT_EQ(other->model().stickSite[0], 3);
    EXPECT_EQ(other->controls().spinners[std::size_t(Spinner::StepsPerTick)], 5);
    EXPECT_EQ(other->controls().exampleIndex, 6);
}

}  // namespace
}  // namespace lattirune
