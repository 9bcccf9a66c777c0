/*
 * Drives a laboratory as a window would, through go, tick, typed inputs and spinners, and checks
 * how runs stop and how values reach the model. Where a test needs a special state, it writes the
 * model through LabTestAccess before the tick that has to notice it. The Outcome of a call tells
 * what that call caused, such as a stop reason, messages or drawing, while the controls and the
 * model show what lasts. The tests therefore keep the Outcome of the deciding tick and check both
 * sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "model/equation.h"

namespace lattirune {
namespace {

std::string input(const Lab& lab, Input which) { return lab.controls().inputs[std::size_t(which)]; }

TEST(LabRunTest, EachStopConditionEndsTheRunAndSaysWhy) {
    // One row for each way a run can end. Blow-up and the step limit leave "Stop" enabled and "Go"
    // disabled; the other three end as if "Stop" had been pressed, with the chart replotted.
    const struct Row {
        const char* what;
        std::function<void(Lab&)> setUp;  // runs before "Go"
        int ticks;                        // ticks until the stop
        StopReason reason;
        bool readyAfter;      // "Go" enabled again ("Stop" ran)
        bool chart;           // the chart was replotted
        const char* caption;  // the one message, or nullptr
    } rows[] = {
        {"blow-up", [](Lab& lab) { LabTestAccess::model(lab).profile[0] = 10000.0; }, 1, StopReason::BlowUp,
         false, false, "Warning"},
        {"step limit",
         [](Lab& lab) {
             // A limit of 3 has to be reported by the third tick; the loop below requires the
             // first two to report no stop.
             LabTestAccess::model(lab).stopTick = 3;
             LabTestAccess::model(lab).profile[5] = 0.5;
         },
         3, StopReason::StepLimit, false, false, nullptr},
        {"arrival of a value that is not a number",
         [](Lab& lab) {
             LabTestAccess::model(lab).arrivalWatch = true;
             // A NaN at the watched site counts as an arrival, although ordinary comparisons with
             // a NaN are false.
             LabTestAccess::model(lab).profile[25] = std::numeric_limits<double>::quiet_NaN();
         },
         1, StopReason::Arrival, true, true, nullptr},
        {"empty box-ball row",
         [](Lab& lab) {
             (void)lab.setBoxBallMode(true);
             (void)lab.tick();
             // The cells are emptied after the preview tick, so the run that "Go" starts finds no
             // ball in the row.
             for (auto& cell : LabTestAccess::model(lab).cells) cell = 0;
         },
         1, StopReason::EmptyRow, true, true, nullptr},
        {"division by zero in small-c mode",
         [](Lab& lab) {
             LabTestAccess::model(lab).smallCMode = true;
             // The zero divisor has to end the run with a message and a stop reason, not end the
             // program.
             LabTestAccess::model(lab).nDivisor = 0;
             LabTestAccess::model(lab).profile[4] = 1.0;
         },
         1, StopReason::Fault, true, true, "Arithmetic fault"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Lab lab;
        row.setUp(lab);
        (void)lab.go();
        Outcome last;
        for (int i = 0; i < row.ticks; ++i) {
            // Looks at the tick before this one. On the first pass it sees the default Outcome,
            // whose reason is None; with three ticks, the passes i = 1 and i = 2 check the first
            // and second tick.
            EXPECT_EQ(last.stop, StopReason::None) << "stopped early, at tick " << i;
            last = lab.tick();
        }
        EXPECT_EQ(last.stop, row.reason);
        EXPECT_FALSE(lab.controls().running);
        EXPECT_EQ(lab.controls().goEnabled, row.readyAfter);
        EXPECT_EQ(lab.controls().stopEnabled, !row.readyAfter);
        EXPECT_EQ(last.chartReplotted, row.chart);
        // Fatal, because the next lines read messages[0].
        ASSERT_EQ(last.messages.size(), row.caption ? 1u : 0u);
        if (row.caption) {
            EXPECT_EQ(last.messages[0].caption, row.caption);
        }
    }
}

// "Points=" 3 and "Speed =" 999999 reach the end of the 32-bit step count
// after 2,148 ticks; the run must end there, not count on from below zero.
TEST(LabRunTest, TheRunEndsBeforeTheStepCountWouldPassItsLargestValue) {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    for (const bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "in slices" : "whole ticks");
        Lab lab;
        LabTestAccess::model(lab).pointCount = 3;
        LabTestAccess::model(lab).stepsPerTick = 999999;
        // Level: every step keeps it, so nothing but the count can end the run.
        std::fill_n(LabTestAccess::model(lab).profile.data(), 3, 0.5);
        (void)lab.go();
        // From 2147483647 - 1500000 the first tick's 999999 steps lead to 2147483647 - 500001. A
        // second full tick would pass the largest value by 499998, so it must be refused as a
        // whole.
        LabTestAccess::model(lab).tickCount = kLargest - 1500000;
        // Runs one whole tick either way. In slices it goes on until no steps are pending and
        // returns the last slice's outcome, so both variants meet the same checks.
        const auto tick = [&] {
            if (!sliced) return lab.tick();
            Outcome outcome = lab.tickSlice(300000);
            while (lab.stepsPending()) outcome = lab.tickSlice(300000);
            return outcome;
        };
        const Outcome first = tick();
        EXPECT_EQ(first.stop, StopReason::None);
        EXPECT_EQ(lab.model().tickCount, kLargest - 500001);
        const std::vector<double> before(lab.model().profile.data(), lab.model().profile.data() + 3);

        const Outcome last = tick();
        EXPECT_EQ(last.stop, StopReason::StepLimit);
        EXPECT_FALSE(lab.controls().running);
        EXPECT_EQ(lab.model().tickCount, kLargest - 500001) << "a step was made past the end";
        EXPECT_EQ(std::vector<double>(lab.model().profile.data(), lab.model().profile.data() + 3), before);
        ASSERT_EQ(last.messages.size(), 1u);
        EXPECT_NE(last.messages[0].text.find("2147483647"), std::string::npos) << last.messages[0].text;
        // Once the run has ended, a further tick does nothing and says so.
        EXPECT_FALSE(lab.tick().ticked) << "the run went on";
    }
}

TEST(LabRunTest, BlowUpStopsTheRecorderAndStepsNothing) {
    Lab lab;
    LabTestAccess::model(lab).recordTick = 0;
    LabTestAccess::model(lab).profile[0] = 12000.0;
    (void)lab.startRecording();
    (void)lab.go();
    // The sum is checked before anything else is done: the tick makes no step, draws nothing and
    // also switches the recorder off.
    const Outcome outcome = lab.tick();
    EXPECT_FALSE(lab.controls().recording);
    EXPECT_EQ(lab.model().tickCount, 0);
    EXPECT_FALSE(outcome.ticked);
    EXPECT_FALSE(outcome.drewSticks);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "SUM > 10000");
}

TEST(LabRunTest, APreviewTickDrawsWithoutSteppingAndStops) {
    Lab lab;
    (void)lab.selectExample(6);  // "4) Make 6 solitons"
    EXPECT_TRUE(lab.model().previewPending);
    EXPECT_TRUE(lab.controls().running);
    const std::vector<double> before(lab.model().profile.data(), lab.model().profile.data() + 50);
    // Choosing an example starts the timer with a preview pending. This one tick uses it up: it
    // draws the profile, stops the timer and enables "Go", with the step count still at 0.
    const Outcome outcome = lab.tick();
    EXPECT_TRUE(outcome.ticked);
    EXPECT_TRUE(outcome.drewSticks);
    EXPECT_FALSE(lab.controls().running);
    EXPECT_EQ(lab.model().tickCount, 0);
    EXPECT_EQ(std::vector<double>(lab.model().profile.data(), lab.model().profile.data() + 50), before);
    EXPECT_TRUE(lab.controls().goEnabled);
    EXPECT_FALSE(lab.controls().hintsShown);
}

TEST(LabRunTest, InputsKeepTheirTextAndRunTheirRuleOnChange) {
    Lab lab;
    EXPECT_EQ(lab.model().pointCount, 30);

    // "Points=" takes 1 ... 199 only, but always clears the square.
    Outcome outcome = lab.typeInput(Input::PointCount, "0");
    EXPECT_TRUE(outcome.clearedSquare);
    EXPECT_EQ(lab.model().pointCount, 30);
    EXPECT_EQ(input(lab, Input::PointCount), "0");
    // The number is read past the leading blank and up to the first letter, giving 50, while the
    // input keeps the text exactly as typed. That stored text is what makes the same text a second
    // time count as no change.
    outcome = lab.typeInput(Input::PointCount, " 50abc");
    EXPECT_EQ(lab.model().pointCount, 50);
    EXPECT_EQ(lab.model().sitePitch, 6.0);
    // The same text again runs nothing.
    EXPECT_FALSE(lab.typeInput(Input::PointCount, " 50abc").clearedSquare);

    // The step limit is written by the laboratory, and its input shows it.
    outcome = lab.liftStopTick();
    EXPECT_EQ(lab.model().stopTick, 1000000);
    EXPECT_EQ(input(lab, Input::StopTick), "1000000");
    EXPECT_TRUE(outcome.changedInputs.test(std::size_t(Input::StopTick)));
    // The limit is already lifted, so no input changes and none is flagged for redrawing.
    EXPECT_FALSE(lab.liftStopTick().changedInputs.any());

    // A typed stick site is a 16-bit number.
    (void)lab.typeInput(Input::StickSite2, "65546");
    // 65546 - 65536 = 10: the value wraps to 16 bits instead of being refused.
    EXPECT_EQ(lab.model().stickSite[2], 10);
}

TEST(LabRunTest, SpinnersStayInTheirRangeAndWriteTheirInput) {
    Lab lab;
    // Start-up put the speed spinner at one step per tick.
    EXPECT_EQ(lab.controls().spinners[std::size_t(Spinner::StepsPerTick)], 1);
    (void)lab.spin(Spinner::StepsPerTick, false);
    (void)lab.spin(Spinner::StepsPerTick, false);
    // The first step down goes from 1 to 0; the second stays at 0 instead of going negative.
    EXPECT_EQ(lab.controls().spinners[std::size_t(Spinner::StepsPerTick)], 0);
    EXPECT_EQ(input(lab, Input::StepsPerTick), "0");
    EXPECT_EQ(lab.model().stepsPerTick, 0);

    (void)lab.typeInput(Input::NDivisor, "999");
    (void)lab.spin(Spinner::NDivisor, true);
    (void)lab.spin(Spinner::NDivisor, true);
    // From the typed 999 the first step up reaches 1000, the top of the range, and the second
    // stays there. The typed text had to move the spinner first, or the steps would start from its
    // old position.
    EXPECT_EQ(lab.model().nDivisor, 1000);
    EXPECT_EQ(input(lab, Input::NDivisor), "1000");

    // A typed value beyond the range moves the spinner only to its end.
    (void)lab.typeInput(Input::KExponent, "5000");
    EXPECT_EQ(lab.model().kExponent, 5000);
    EXPECT_EQ(lab.controls().spinners[std::size_t(Spinner::KExponent)], 1000);
}

TEST(LabRunTest, StartUpIsWhatTheWindowShowsFirst) {
    const Lab lab;
    const ModelState& m = lab.model();
    EXPECT_EQ(m.coefA, 1.001);
    EXPECT_EQ(m.kExponent, 30);
    EXPECT_EQ(m.randomCount, 10);
    EXPECT_EQ(m.adjustFactor, 1.1);
    EXPECT_EQ(input(lab, Input::KExponent), "30");
    EXPECT_EQ(input(lab, Input::RandomCount), "10");
    EXPECT_EQ(lab.controls().adjustIndex, 1);
    // Nothing can be started or stopped until an experiment has been chosen.
    EXPECT_FALSE(lab.controls().goEnabled);
    EXPECT_FALSE(lab.controls().stopEnabled);
    EXPECT_FALSE(lab.controls().running);
    // The discriminant is derived from the three coefficients, so it is computed here instead of
    // compared with a fixed number; start-up has to leave them in step.
    EXPECT_EQ(m.discriminant, discriminant(m.coefA, m.coefB, m.coefC));
}

}  // namespace
}  // namespace lattirune
