/*
 * Checks that a tick made in slices with tickSlice ends in the same state, and hands over the same
 * outcome, as a single tick() call. The comparing tests copy a Lab, drive the original and the
 * copy in the two ways, and hold them against each other with describe and expectSameLab. starts()
 * supplies the set-ups for the random test, faults and limits among them. The other tests cut a
 * tick short with an action, or split the steps of a recorded frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "lab_compare.h"
#include "lab_folder.h"

namespace lattirune::testing {
namespace {

// One tick in slices of at most `slice` steps. Every slice but the last
// hands over nothing; the last hands over the whole tick.
Outcome slicedTick(Lab& lab, std::int32_t slice, int* slices = nullptr) {
    Outcome outcome = lab.tickSlice(slice);
    int count = 1;
    // stepsPending() alone ends the loop, so a tick that a fault or a limit stops early needs no
    // count here. A tick of 1,100 steps in slices of 400 takes three calls, of 400, 400 and 300
    // steps.
    while (lab.stepsPending()) {
        EXPECT_EQ(describe(outcome), describe(Outcome{})) << "slice " << count << " handed something over";
        outcome = lab.tickSlice(slice);
        ++count;
    }
    if (slices) *slices = count;
    return outcome;
}

// Neither laboratory may have steps left over: a half-made tick could otherwise pass on equal
// models and controls.
void expectSameLab(const Lab& a, const Lab& b) {
    EXPECT_TRUE(sameModel(a.model(), b.model()));
    EXPECT_EQ(describe(a.controls()), describe(b.controls()));
    EXPECT_FALSE(a.stepsPending());
    EXPECT_FALSE(b.stepsPending());
}

struct Start {
    const char* what;
    std::function<void(Lab&)> prepare;  // before "Go"
};

const std::vector<Start>& starts() {
    static const std::vector<Start> rows = [] {
        std::vector<Start> r;
        for (int example = 1; example < kExampleItems; ++example) {
            // The lambda takes the example by value because it runs after the loop variable is
            // gone.
            r.push_back({"example", [example](Lab& lab) {
                             (void)lab.selectExample(example);
                             (void)lab.tick();
                         }});
        }
        r.push_back({"tracking on a long ring", [](Lab& lab) {
                         (void)lab.selectExample(6);
                         (void)lab.tick();
                         (void)lab.typeInput(Input::PointCount, "150");
                         LabTestAccess::model(lab).trackInvariants = true;
                     }});
        r.push_back({"travel time, arriving mid-run",
                     [](Lab& lab) { (void)lab.travelTime(TravelTimeItem::SinglePulse); }});
        r.push_back({"division by zero", [](Lab& lab) {
                         LabTestAccess::model(lab).smallCMode = true;
                         LabTestAccess::model(lab).nDivisor = 0;
                         LabTestAccess::model(lab).profile[4] = 1.0;
                     }});
        r.push_back({"overflow after some steps", [](Lab& lab) {
                         // Doubles end near 1.8e308, so a value has room for two factors of 1e150
                         // but not for three.
                         LabTestAccess::model(lab).coefA = 1e150;
                         LabTestAccess::model(lab).profile[3] = 1e-3;
                         LabTestAccess::model(lab).profile[4] = 2e-3;
                     }});
        r.push_back({"negative values kept", [](Lab& lab) {
                         (void)lab.selectExample(3);
                         (void)lab.tick();
                         LabTestAccess::model(lab).allowNegative = true;
                         LabTestAccess::model(lab).flowSign = -1;
                     }});
        // With at most 2,500 steps a tick, 7,000 steps are reached in the third tick at the
        // earliest, so slices run both before the limit and up to it.
        r.push_back({"step limit", [](Lab& lab) { LabTestAccess::model(lab).stopTick = 7000; }});
        r.push_back({"box-ball", [](Lab& lab) { (void)lab.setBoxBallMode(true); }});
        r.push_back({"blow-up", [](Lab& lab) { LabTestAccess::model(lab).profile[0] = 20000.0; }});
        return r;
    }();
    return rows;
}

TEST(LabSlicesTest, SlicedTicksEndBitForBitAsWholeTicks) {
    std::mt19937 random(19);
    for (const Start& row : starts()) {
        SCOPED_TRACE(row.what);
        Lab whole;
        row.prepare(whole);
        (void)whole.go();
        // A row that faults or meets its limit stops running, which ends the loop before twelve
        // ticks.
        for (int tick = 0; tick < 12 && whole.controls().running; ++tick) {
            LabTestAccess::model(whole).stepsPerTick =
                std::uniform_int_distribution<std::int32_t>(0, 2500)(random);
            // The slice can exceed the tick by up to three steps, so a tick that fits in one slice
            // is covered too. A tick of 0 steps is drawn as well, and then the slice is 1 to 3.
            const std::int32_t slice =
                std::uniform_int_distribution<std::int32_t>(1, whole.model().stepsPerTick + 3)(random);
            SCOPED_TRACE("tick " + std::to_string(tick) + ", " + std::to_string(whole.model().stepsPerTick) +
                         " steps in slices of " + std::to_string(slice));
            // A fresh copy for every tick keeps a difference from spreading into the next one, so
            // the trace names the tick where it arose.
            Lab sliced = whole;
            const Outcome expected = whole.tick();
            EXPECT_EQ(describe(slicedTick(sliced, slice)), describe(expected));
            expectSameLab(sliced, whole);
        }
    }
}

TEST(LabSlicesTest, AnActionBetweenSlicesEndsTheTickAtTheStepItReached) {
    // The tick that an action cut short is a whole tick of the steps run so
    // far, followed by the action.
    struct Action {
        const char* what;
        std::function<Outcome(Lab&)> run;
    } actions[] = {
        {"Stop", [](Lab& lab) { return lab.stop(); }},
        {"a typed speed", [](Lab& lab) { return lab.typeInput(Input::StepsPerTick, "3"); }},
        {"another tick",
         [](Lab& lab) {
             LabTestAccess::model(lab).stepsPerTick = 5;
             return lab.tick();
         }},
        {"a profile tool", [](Lab& lab) { return lab.applyTool(ProfileTool::Average); }},
        {"closing", [](Lab& lab) { return lab.close(); }},
    };
    // A tick this long cannot be finished by two short slices, so the action is bound to find
    // steps pending.
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        Lab cut;
        (void)cut.selectExample(6);
        (void)cut.tick();
        (void)cut.go();
        LabTestAccess::model(cut).trackInvariants = true;
        LabTestAccess::model(cut).stopTick = 1234567;
        // The copy is taken once the tracking flag and the step limit are set, so the two
        // laboratories differ only in how they step.
        Lab reference = cut;

        LabTestAccess::model(cut).stepsPerTick = kHuge;
        EXPECT_EQ(describe(cut.tickSlice(400)), describe(Outcome{}));
        EXPECT_EQ(describe(cut.tickSlice(700)), describe(Outcome{}));
        ASSERT_TRUE(cut.stepsPending());
        const Outcome outcome = action.run(cut);
        EXPECT_FALSE(cut.stepsPending());

        // The two slices made 400 + 700 = 1,100 steps, which is the whole tick the reference
        // makes. Its stepsPerTick then goes back to kHuge, so that the action starts from the same
        // settings in both laboratories.
        LabTestAccess::model(reference).stepsPerTick = 1100;
        const Outcome tick = reference.tick();
        LabTestAccess::model(reference).stepsPerTick = kHuge;
        const Outcome after = action.run(reference);
        EXPECT_TRUE(outcome.ticked);
        EXPECT_EQ(describe(outcome), describe(merged(tick, after)));
        expectSameLab(cut, reference);
    }
}

TEST(LabSlicesTest, StopCutsShortAStepLimitReachedBetweenSlices) {
    Lab lab;
    (void)lab.go();
    // The slice ends exactly on the limit of 500 while the tick still has 999,500 steps to go.
    // stop() then has to end the tick at 500 and report the limit rather than itself.
    LabTestAccess::model(lab).stopTick = 500;
    LabTestAccess::model(lab).stepsPerTick = 1000000;
    (void)lab.tickSlice(500);
    const Outcome stopped = lab.stop();
    EXPECT_EQ(lab.model().tickCount, 500);
    EXPECT_EQ(stopped.stop, StopReason::StepLimit) << "the shortened tick met the limit before Stop";
    EXPECT_TRUE(lab.controls().goEnabled);
    EXPECT_EQ(lab.controls().shown.steps, 500);
}

class LabFrameSlicesTest : public LabFolderTest {};

TEST_F(LabFrameSlicesTest, AFramesStepsInSlicesEndAsTheWholeStep) {
    const std::vector<std::uint32_t> pixels(std::size_t(320) * 304, 0xff336699u);
    for (const bool fault : {false, true}) {
        SCOPED_TRACE(fault ? "with a fault" : "without a fault");
        Lab whole;
        (void)whole.selectExample(2);
        (void)whole.tick();
        (void)whole.startRecording();
        // At 1,000 steps a slice, 3,001 steps leave a last slice of a single step.
        LabTestAccess::model(whole).stepsPerTick = 3001;
        if (fault) {
            LabTestAccess::model(whole).coefA = 1e150;
            LabTestAccess::model(whole).profile[3] = 1e-3;
        }
        Lab sliced = whole;
        for (int frame = 0; frame < 3; ++frame) {
            const Outcome expected = whole.recordFrame(pixels.data(), 320);
            // The outcomes are merged from the start, since recordFrame may hand over something of
            // its own before the tick is done.
            Outcome outcome = sliced.recordFrame(pixels.data(), 320, 1000);
            while (sliced.stepsPending()) outcome = merged(outcome, sliced.tickSlice(1000));
            EXPECT_EQ(describe(outcome), describe(expected));
            expectSameLab(sliced, whole);
        }
    }
}

}  // namespace
}  // namespace lattirune::testing
