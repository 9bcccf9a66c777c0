#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/model_fields.h"
#include "lab/lab.h"
#include "model/number_text.h"

// Runs recorded from the laboratory's window, one fresh program each: an
// example or a box-ball pattern, its preview tick, "Go" and 1000 ticks. The
// engine alone must reproduce every printed value to the last bit (doubles
// are printed in their shortest round-trip form).
namespace lattirune {
namespace {

std::string goldenText(const std::string& name) {
    std::ifstream file(std::string(LATTIRUNE_GOLDEN_DIR) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string flag(bool on) { return on ? "1" : "0"; }

// What the recording script printed, from the engine's state.
std::string printed(const Lab& lab, bool goIgnored) {
    const ModelState& m = lab.model();
    const LabControls& c = lab.controls();
    std::ostringstream out;
    if (goIgnored) out << "ignored: Button7 is disabled\n";
    for (const char* name :
         {"tickCount", "pointCount", "profile", "cells", "sumHistoryCount", "sumHistory", "totalSum"}) {
        out << name << " = " << batch::findModelField(name)->print(m) << '\n';
    }
    out << "Label5 = " << c.shown.steps << '\n';
    out << "Label9 = " << (c.shown.sumTracked ? formatTracked(c.shown.sum) : formatReal(c.shown.sum)) << '\n';
    const char* peakLabels[] = {"Label31", "Label30", "Label29", "Label28", "Label188", "Label189"};
    for (int pass = 0; pass < 6; ++pass)
        out << peakLabels[pass] << " = " << formatTracked(c.shown.peaks[std::size_t(pass)]) << '\n';
    out << "Button7.enabled = " << flag(c.goEnabled) << '\n';
    out << "Button2.enabled = " << flag(c.stopEnabled) << '\n';
    out << "Timer1.enabled = " << flag(c.running) << '\n';
    return out.str();
}

// Delivers up to count ticks while the run timer stays on.
void tick(Lab& lab, int count) {
    for (int i = 0; i < count && lab.controls().running; ++i) (void)lab.tick();
}

// The preview tick, "Go" if it can be pressed, then up to 1000 ticks.
std::string runAndPrint(Lab& lab) {
    tick(lab, 1);
    const bool goIgnored = !lab.controls().goEnabled;
    if (!goIgnored) (void)lab.go();
    tick(lab, 1000);
    return printed(lab, goIgnored);
}

std::string runExample(int item) {
    Lab lab;
    (void)lab.selectExample(item);
    return runAndPrint(lab);
}

constexpr const char* kPatternActions[] = {"N2X11", "N3X11", "N4X311", "N4X32", "N4X31", "x1", "N4X3X2X11"};

std::string runPattern(int pattern) {
    Lab lab;
    (void)lab.setBoxBallMode(true);
    tick(lab, 1);
    (void)lab.runPattern(pattern);
    return runAndPrint(lab);
}

TEST(LabGoldenTest, EveryExampleRunsAsInTheWindow) {
    for (int item = 1; item < kExampleItems; ++item) {
        SCOPED_TRACE("example " + std::to_string(item));
        EXPECT_EQ(runExample(item), goldenText("example" + std::to_string(item) + ".txt"));
    }
}

TEST(LabGoldenTest, EveryBoxBallPatternRunsAsInTheWindow) {
    for (int pattern = 0; pattern < int(std::size(kPatternActions)); ++pattern) {
        SCOPED_TRACE(kPatternActions[pattern]);
        EXPECT_EQ(runPattern(pattern),
                  goldenText(std::string("pattern_") + kPatternActions[pattern] + ".txt"));
    }
}

TEST(LabGoldenTest, LabsOnTwoThreadsGiveWhatEachGivesAlone) {
    // Two different experiments that both draw from the random source.
    const std::string aloneA = runExample(6);
    const std::string aloneB = runExample(1);
    std::string threadA;
    std::string threadB;
    for (int round = 0; round < 3; ++round) {
        std::thread a([&] { threadA = runExample(6); });
        std::thread b([&] { threadB = runExample(1); });
        a.join();
        b.join();
        EXPECT_EQ(threadA, aloneA) << "round " << round;
        EXPECT_EQ(threadB, aloneB) << "round " << round;
    }
}

TEST(LabGoldenTest, TravelTimeSetUpsArriveAfter4962Steps) {
    for (const TravelTimeItem item : {TravelTimeItem::SinglePulse, TravelTimeItem::PulsePair}) {
        Lab lab;
        Outcome started = lab.travelTime(item);
        EXPECT_TRUE(lab.controls().running);
        EXPECT_EQ(started.stop, StopReason::None);
        StopReason stop = StopReason::None;
        int ticks = 0;
        while (lab.controls().running && ticks < 10000) {
            stop = lab.tick().stop;
            ++ticks;
        }
        EXPECT_EQ(stop, StopReason::Arrival);
        // "Nsteps=" shows the count at the arrival; the arriving tick still takes its step.
        EXPECT_EQ(lab.controls().shown.steps, 4962);
        EXPECT_EQ(lab.model().tickCount, 4963);
        EXPECT_TRUE(lab.controls().goEnabled);
        // "Speed =" shows the ten steps the set-up asks for; the run counts single steps.
        EXPECT_EQ(lab.controls().inputs[std::size_t(Input::StepsPerTick)], "10");
        EXPECT_EQ(lab.model().stepsPerTick, 1);
    }
}

}  // namespace
}  // namespace lattirune
