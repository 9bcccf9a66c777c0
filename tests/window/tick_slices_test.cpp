/*
 * Checks that steps cut into slices leave the same run as steps made whole. The tests copy the
 * laboratory before a long piece of work, let the window go through it slice by slice, do the same
 * steps on the copy in one go and compare the two. The slices are driven by hand, through
 * runNextSlice, so a test can look at the state or press a button between them.
 */
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstring>
#include <limits>

#include "display/spacetime_record.h"
#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab/slice_size.h"
#include "model/lattice.h"
#include "window/radio_group.h"
#include "window/spacetime_controls.h"
#include "window/tick_slicer.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// The run timer in slices, with slices small enough to count: between two
// slices the window is the user's.
class TickSlicesTest : public WindowTest {
protected:
    // The budget is in site-steps: each step costs the ring's 50 sites plus a fixed share, so this
    // one pays for 750 steps.
    void SetUp() override {
        WindowTest::SetUp();
        // 750 steps of a ring of 50 sites (slice_size.h).
        form->slicer().setSiteStepsPerSlice((50 + kFixedSitesPerStep) * 750);
    }
    void chooseSixSolitons() {
        widget<RadioGroup>("RadioGroup5")->button(6)->click();
        ASSERT_EQ(tick(), 1);  // the preview, whole
    }
    // Compares the sum by its bytes, so the results have to match exactly and not just to within
    // rounding.
    bool sameRun(const Lab& other) const {
        const ShownValues& shown = lab->controls().shown;
        const ShownValues& expected = other.controls().shown;
        return model->profile.sameBytes(other.model().profile) &&
               model->tickCount == other.model().tickCount && shown.steps == expected.steps &&
               std::memcmp(&shown.sum, &expected.sum, sizeof shown.sum) == 0 &&
               shown.values == expected.values && shown.peaks == expected.peaks;
    }
};

TEST_F(TickSlicesTest, ALongTickRunsInSlicesAndEndsAsAWholeOne) {
    chooseSixSolitons();
    click("Button7");
    model->stepsPerTick = 2000;
    Lab reference = *lab;

    const int rows = form->spaceTime().record().rowCount();
    ASSERT_EQ(tick(), 1);
    EXPECT_TRUE(lab->stepsPending()) << "the first slice ran 750 of 2000 steps";
    EXPECT_EQ(model->tickCount, 750);
    EXPECT_EQ(form->spaceTime().record().rowCount(), rows) << "no tick has ended yet";
    // 2000 steps are 750 + 750 + 500: the second of these calls finishes the tick, and a further
    // one finds nothing to do.
    EXPECT_TRUE(form->slicer().runNextSlice());
    EXPECT_TRUE(form->slicer().runNextSlice());
    EXPECT_FALSE(lab->stepsPending());
    EXPECT_FALSE(form->slicer().runNextSlice());
    EXPECT_EQ(form->spaceTime().record().rowCount(), rows + 1) << "one tick ended, once";

    (void)reference.tick();
    EXPECT_TRUE(sameRun(reference));
}

TEST_F(TickSlicesTest, StopBetweenSlicesEndsTheTickAtTheStepReached) {
    chooseSixSolitons();
    click("Button7");
    model->stepsPerTick = std::numeric_limits<std::int32_t>::max();
    Lab reference = *lab;

    // The tick runs the first slice and runNextSlice the second, so "Stop" comes at 2 x 750 = 1500
    // steps.
    ASSERT_EQ(tick(), 1);
    ASSERT_TRUE(form->slicer().runNextSlice());
    ASSERT_TRUE(lab->stepsPending());
    click("Button2");  // "Stop"
    EXPECT_FALSE(lab->stepsPending());
    EXPECT_FALSE(form->slicer().runNextSlice());
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
    EXPECT_EQ(model->tickCount, 1500);

    // As if "Speed =" had been the 1500 steps it reached.
    LabTestAccess::model(reference).stepsPerTick = 1500;
    (void)reference.tick();
    (void)reference.stop();
    EXPECT_TRUE(sameRun(reference));
    EXPECT_EQ(reference.controls().goEnabled, true);
}

TEST_F(TickSlicesTest, AFramesStepsRunInSlicesToo) {
    chooseSixSolitons();
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    model->stepsPerTick = 2000;
    Lab reference = *lab;
    trigger("Record2");
    ASSERT_TRUE(form->Timer2().fire());
    EXPECT_TRUE(lab->stepsPending());
    while (form->slicer().runNextSlice()) {
    }
    trigger("StopRecording1");
    // The working directory belongs to the whole process, so it is put back before the temporary
    // folder is removed.
    QDir::setCurrent(previous);
    ASSERT_EQ(LatticeStep(LabTestAccess::model(reference)), StepFault::None);
    EXPECT_TRUE(sameRun(reference));
}

}  // namespace
}  // namespace lattirune::testing
