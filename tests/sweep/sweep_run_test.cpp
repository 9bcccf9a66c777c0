// How one run of a sweep ends, what it reports, and the bases besides "det. time".
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "lab/lab_test_access.h"
#include "sweep_fixture.h"

namespace lattirune {
namespace {

using sweep_test::detTime;
using sweep_test::request;
using sweep_test::tickToEnd;

TEST(SweepRunTest, EachEndIsReachedAndReportsItsStepCount) {
    const struct Row {
        const char* what;
        SweepParameter parameter;
        double value;
        std::int64_t limit;
        SweepEnd end;
        std::int64_t steps;
    } rows[] = {
        {"arrival of the pulse", SweepParameter::Height1, 195, kDefaultSweepStepLimit, SweepEnd::Arrival,
         4962},
        {"step limit", SweepParameter::Height1, 195, 1000, SweepEnd::Limit, 1000},
        // Ten steps a tick pass the limit of 1005 by five, less than a tick.
        {"step limit inside a tick", SweepParameter::StepsPerTick, 10, 1005, SweepEnd::Limit, 1010},
        // b = 1/n = 1 grows the pulse until the sum reaches 10000.
        {"blow-up", SweepParameter::NDivisor, 1, kDefaultSweepStepLimit, SweepEnd::BlowUp, 137},
        // b = 1/0: the first step divides by zero and counts as made.
        {"arithmetic fault", SweepParameter::NDivisor, 0, kDefaultSweepStepLimit, SweepEnd::Fault, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SweepRequest r = detTime(row.parameter, {row.value});
        r.stepLimit = row.limit;
        const SweepRow result = runSweepPoint(r, row.value);
        EXPECT_EQ(result.end, row.end);
        EXPECT_EQ(result.steps, row.steps);
    }
}

TEST(SweepRunTest, TheRowDescribesTheProfileTheRunLeft) {
    SweepRequest r = detTime(SweepParameter::Height1, {195});
    r.stepLimit = 3000;
    r.trackSpeeds = true;
    const SweepRow row = runSweepPoint(r, 195);

    // The same run by hand.
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    (void)lab.typeInput(Input::StopTick, "3000");
    EXPECT_EQ(tickToEnd(lab), 3000);
    const ModelState& m = lab.model();
    EXPECT_EQ(row.finalSum, std::accumulate(m.profile.data(), m.profile.data() + 30, 0.0));
    EXPECT_EQ(row.siteSteps, 30 * 3000);
    // The pulse keeps its height: the largest window holds nearly all of it.
    EXPECT_NEAR(row.peaks[0], 1.95, 0.01);
    EXPECT_LT(row.peaks[1], 1e-6);

    // One pulse, one track, moving up the ring at about 25 sites in 4962 steps.
    ASSERT_EQ(row.trackSpeeds.size(), 1u);
    EXPECT_NEAR(row.trackSpeeds[0], 25.0 / 4962.0, 0.001);
}

TEST(SweepRunTest, AnotherWatchedSiteUsesTheSameTest) {
    // The ring is the same everywhere: the pulse moved five sites on arrives
    // at site 30 = 0 as the set-up's pulse arrives at site 25.
    Lab moved;
    (void)moved.travelTime(TravelTimeItem::SinglePulse);
    LabTestAccess::model(moved).profile[0] = 0.0;
    LabTestAccess::model(moved).profile[5] = 1.95;
    SweepRequest r = request(SweepBase{SweepBaseKind::Current, 0, &moved}, SweepParameter::CoefA, {0.0});
    r.watchedSite = 0;
    const SweepRow row = runSweepPoint(r, 0.0);
    EXPECT_EQ(row.end, SweepEnd::Arrival);
    EXPECT_EQ(row.steps, 4962);

    // Nearer sites are reached sooner...
    SweepRequest nearer = detTime(SweepParameter::Height1, {195});
    std::int64_t previous = 0;
    for (const int site : {5, 10, 20}) {
        nearer.watchedSite = site;
        const SweepRow at = runSweepPoint(nearer, 195);
        EXPECT_EQ(at.end, SweepEnd::Arrival) << site;
        EXPECT_GT(at.steps, previous) << site;
        EXPECT_LT(at.steps, 4962) << site;
        previous = at.steps;
    }
    // ...and its own site at once: the pulse stands there above the threshold.
    nearer.watchedSite = 0;
    EXPECT_EQ(runSweepPoint(nearer, 195).steps, 0);
}

TEST(SweepRunTest, ExamplesRunAsTheWindowRunsThem) {
    // "t1" arms its own arrival watch: the sweep ends where the window's run ends.
    Lab window;
    (void)window.selectExample(4);
    const std::int32_t windowCount = tickToEnd(window);
    const SweepRow t1 =
        runSweepPoint(request(SweepBase{SweepBaseKind::Example, 4}, SweepParameter::Height1, {195}), 195);
    EXPECT_EQ(t1.end, SweepEnd::Arrival);
    EXPECT_EQ(t1.steps, windowCount);

    // "4) Make 6 solitons" watches nothing: its preview, "Go", and ticks to the limit.
    SweepRequest six = request(SweepBase{SweepBaseKind::Example, 6}, SweepParameter::StepsPerTick, {5});
    // 1000 steps: tracks are reported once they lived 500 (the default noise rule).
    six.stepLimit = 1000;
    six.trackSpeeds = true;
    const SweepRow row = runSweepPoint(six, 5);
    EXPECT_EQ(row.end, SweepEnd::Limit);
    EXPECT_EQ(row.steps, 1000);
    Lab lab;
    (void)lab.selectExample(6);
    (void)lab.tick();
    (void)lab.go();
    for (int i = 0; i < 200; ++i) (void)lab.tick();
    EXPECT_EQ(row.finalSum,
              std::accumulate(lab.model().profile.data(), lab.model().profile.data() + 50, 0.0));
    EXPECT_GE(row.trackSpeeds.size(), 2u);
}

TEST(SweepRunTest, CurrentCopiesTheLaboratoryAndLeavesItAlone) {
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    const SweepRequest r =
        request(SweepBase{SweepBaseKind::Current, 0, &lab}, SweepParameter::Height1, {150});
    const SweepRow row = runSweepPoint(r, 150);
    EXPECT_EQ(row.end, SweepEnd::Arrival);
    // The height typed and its stick placed again: the count of that height.
    EXPECT_EQ(row.steps, runSweepPoint(detTime(SweepParameter::Height1, {150}), 150).steps);
    EXPECT_EQ(lab.model().stickHeight[0], 195);
    EXPECT_EQ(lab.model().tickCount, 0);
    EXPECT_EQ(tickToEnd(lab), 4962);
}

// The engine's one rule for a dropped term: a swept coefficient leaves it
// dropped, as a value set on the laboratory does; a term that is on takes it.
TEST(SweepRunTest, ASweptCoefficientLeavesADroppedTermDropped) {
    SweepRequest dropped = request(SweepBase{SweepBaseKind::Example, 6}, SweepParameter::CoefA, {1.0, 1.5});
    dropped.stepLimit = 200;
    Lab six;
    (void)six.selectExample(6);
    ASSERT_TRUE(six.model().dropA) << "the example runs without the a term";
    EXPECT_EQ(runSweepPoint(dropped, 1.0).finalSum, runSweepPoint(dropped, 1.5).finalSum);

    Lab on = six;
    (void)on.setTermDropped(Term::A, false);
    SweepRequest taken =
        request(SweepBase{SweepBaseKind::Current, 0, &on}, SweepParameter::CoefA, {1.0, 1.5});
    taken.stepLimit = 200;
    EXPECT_NE(runSweepPoint(taken, 1.0).finalSum, runSweepPoint(taken, 1.5).finalSum);
}

}  // namespace
}  // namespace lattirune
