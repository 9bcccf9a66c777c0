/*
 * Menu items that set up a run or edit the profile are triggered, and the model, the edits and the
 * timer are then checked. The tests advance the timer through tick(), which returns how many ticks
 * really ran, so a run that ends by itself gives a count below the one asked for. The length
 * expected of a travel-time run is not a stored number: a bare model without a window is stepped
 * until its pulse arrives. A pending preview uses up one tick without a step, which matters
 * wherever a profile is edited between ticks.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/lattice.h"
#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class ExploreMenuTest : public WindowTest {
protected:
    // A run in progress: a smooth bump, "Go", a few ticks.
    void runSomething() {
        // The single tick spends the preview, so the three ticks after "Go" belong to the run.
        for (int i = 0; i < model->pointCount; ++i) model->profile[i] = 0.2 + 0.1 * std::sin(i * 0.4);
        form->requestPreview();
        form->makeReady();
        tick();
        form->Button7Click();
        ASSERT_EQ(tick(3), 3);
        ASSERT_TRUE(form->Timer1().isEnabled());
    }

    // A byte-for-byte copy, padding included, so a change in any field shows; this needs
    // ModelState to stay trivially copyable.
    std::vector<unsigned char> snapshot() const {
        std::vector<unsigned char> raw(sizeof(ModelState));
        std::memcpy(raw.data(), model, sizeof(ModelState));
        return raw;
    }
};

// The steps a pulse of the set-up needs before y(25) passes the threshold,
// counted on a bare model with the equation the set-up is meant to run.
int stepsToArrival(bool secondPulse) {
    auto bare = std::make_unique<ModelState>();
    bare->pointCount = 30;
    bare->stepsPerTick = 1;
    bare->smallCMode = true;
    bare->coefA = 0.0;
    bare->kExponent = 20;
    bare->nDivisor = 21;
    // Heights are entered in hundredths: 195 in the edit is 1.95 on the site, and 211 is 2.11.
    bare->profile[0] = 1.95;
    if (secondPulse) bare->profile[27] = 2.11;
    // About 1.755. A value equal to the threshold keeps the loop going, and the cap on steps ends
    // it if the pulse never arrives.
    const double threshold = 0.9 * 0.01 * 195;
    int steps = 0;
    while (threshold >= bare->profile[25] && steps < 1000000) {
        LatticeStep(*bare);
        ++steps;
    }
    return steps;
}

TEST_F(ExploreMenuTest, TravelTimeSetUpsRunUntilThePulseArrives) {
    struct Row {
        const char* item;
        bool secondPulse;
        const char* heights[6];
        const char* sites[6];
    };
    const Row rows[] = {
        {"dettime1", false, {"195", "0", "0", "0", "0", "0"}, {"0", "-1", "-1", "-1", "-1", "-1"}},
        {"dettime21", true, {"195", "211", "0", "0", "0", "0"}, {"0", "27", "-1", "-1", "-1", "-1"}},
    };
    const char* heightEdits[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit15", "Edit17"};
    const char* siteEdits[] = {"Edit4", "Edit5", "Edit6", "Edit7", "Edit14", "Edit16"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // The previous row leaves its count here; only from zero can the count at arrival equal
        // the bare model's steps.
        model->tickCount = 0;
        trigger(row.item);

        EXPECT_TRUE(model->arrivalWatch);
        EXPECT_FALSE(model->previewPending);
        EXPECT_TRUE(form->Timer1().isEnabled());
        // The set-up starts the timer without "Go", so the buttons look idle although ticks are
        // running.
        EXPECT_TRUE(enabled("Button7"));
        EXPECT_FALSE(enabled("Button2"));
        // The edit reads 10 while the model takes one step per tick; the tick counts below hold
        // only for one step.
        EXPECT_EQ(text("Edit12"), "10");
        EXPECT_EQ(model->stepsPerTick, 1);
        EXPECT_EQ(model->stopTick, 1000000);
        EXPECT_EQ(model->pointCount, 30);
        EXPECT_TRUE(model->smallCMode);
        EXPECT_EQ(widget<RadioGroup>("RadioGroup3")->itemIndex(), 1);
        EXPECT_EQ(model->coefA, 0.0);
        EXPECT_EQ(model->kExponent, 20);
        EXPECT_EQ(model->nDivisor, 21);
        EXPECT_EQ(model->profile[0], 1.95);
        EXPECT_EQ(model->profile[27], row.secondPulse ? 2.11 : 0.0);
        EXPECT_EQ(model->profile[1], 0.0);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(text(heightEdits[i]), row.heights[i]) << heightEdits[i];
            EXPECT_EQ(text(siteEdits[i]), row.sites[i]) << siteEdits[i];
        }

        const int expected = stepsToArrival(row.secondPulse);
        ASSERT_GT(expected, 0);
        // The ten spare ticks tell a run that stops from one that goes on. If 3 steps are
        // expected, the fourth tick is the first to see them done: 4 ticks run, the label shows 3
        // and the count ends at 4.
        const int ticks = tick(expected + 10);
        // The run stops by itself on the tick that sees the pulse; that tick
        // still takes its step after the count is shown.
        EXPECT_EQ(ticks, expected + 1);
        EXPECT_FALSE(form->Timer1().isEnabled());
        EXPECT_FALSE(model->arrivalWatch);
        EXPECT_EQ(text("Label5"), QString::number(expected));
        EXPECT_EQ(model->tickCount, expected + 1);
        EXPECT_TRUE(enabled("Button7"));
        EXPECT_FALSE(enabled("Button2"));
    }
}

TEST_F(ExploreMenuTest, AValueAtTheThresholdDoesNotStopTheRun) {
    const double threshold = 0.9 * 0.01 * 195;
    struct Row {
        double y25;
        bool stops;
    };
    // nextafter gives the smallest double above the threshold, which pins the comparison as
    // strictly greater.
    const Row rows[] = {{1.755, false}, {threshold, false}, {std::nextafter(threshold, 2.0), true}};
    for (const Row& row : rows) {
        trigger("dettime1");
        // Written after the trigger, which fills the profile anew; the tick compares before it
        // steps, so it sees exactly this value.
        model->profile[25] = row.y25;
        ASSERT_EQ(tick(), 1);
        EXPECT_EQ(form->Timer1().isEnabled(), !row.stops) << row.y25;
        EXPECT_EQ(model->arrivalWatch, !row.stops) << row.y25;
    }
}

TEST_F(ExploreMenuTest, ProfileToolDuringARunStopsItAfterOneTick) {
    const char* tools[] = {"Smoosing1", "Smoosing2", "Makeaverage1", "Makeconst1", "N21", "N22"};
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        runSomething();
        trigger(tool);
        EXPECT_TRUE(model->previewPending);
        EXPECT_TRUE(form->Timer1().isEnabled());
        // The preview takes over the running timer: its tick draws, clears the flag and stops the
        // timer, so one of the five ticks runs and the count stands still.
        const int steps = model->tickCount;
        EXPECT_EQ(tick(5), 1);
        EXPECT_EQ(model->tickCount, steps);
        EXPECT_FALSE(model->previewPending);
        EXPECT_FALSE(form->Timer1().isEnabled());
        // The run buttons keep the state "Go" gave them.
        EXPECT_FALSE(enabled("Button7"));
        EXPECT_TRUE(enabled("Button2"));
        form->Button2Click();
    }
}

TEST_F(ExploreMenuTest, ToolsChangeTheProfileAndTheEquation) {
    model->randomAmplitude = 50.0;
    trigger("Makeconst1");
    for (int i = 0; i < model->pointCount; ++i) ASSERT_EQ(model->profile[i], 0.5);
    tick();

    model->profile[7] = 3.5;
    trigger("Makeaverage1");
    // (14.5 + 3.5) / 30 = 0.6, the mean over all sites.
    EXPECT_DOUBLE_EQ(model->profile[0], (29 * 0.5 + 3.5) / 30);

    // A lone 1 among zeros shows the weight a neighbour gets: 0.33, not a third.
    for (int i = 0; i < 30; ++i) model->profile[i] = 0.0;
    model->profile[5] = 1.0;
    trigger("Smoosing1");
    EXPECT_DOUBLE_EQ(model->profile[4], 0.33);
    EXPECT_DOUBLE_EQ(model->profile[6], 0.33);

    // Half the divisor goes with four times coefA and twice the scale, and N22 undoes all three.
    // Multiplying by 4 is exact in binary, so plain equality holds.
    const double a = model->coefA;
    trigger("N21");
    EXPECT_EQ(model->coefA, 4 * a);
    EXPECT_EQ(model->verticalScale, 200);
    EXPECT_EQ(model->nDivisor, 10);
    EXPECT_EQ(text("Edit1"), "200");
    EXPECT_EQ(text("Edit3"), "10");
    trigger("N22");
    EXPECT_EQ(model->coefA, a);
    EXPECT_EQ(model->verticalScale, 100);
    EXPECT_EQ(model->nDivisor, 20);
    EXPECT_EQ(text("Edit1"), "100");
    EXPECT_EQ(text("Edit3"), "20");
}

TEST_F(ExploreMenuTest, FlowFollowsTheCheckAndTheGraphSwitchChangesNothing) {
    auto* flow = widget<QAction>("Makebb1");
    ASSERT_FALSE(flow->isChecked());
    trigger("Makebb1");
    EXPECT_TRUE(flow->isChecked());
    EXPECT_EQ(model->flowSign, -1);
    trigger("Makebb1");
    EXPECT_FALSE(flow->isChecked());
    EXPECT_EQ(model->flowSign, 1);
    // Setting the check from code is no click: the flow stays.
    flow->setChecked(true);
    EXPECT_EQ(model->flowSign, 1);
    flow->setChecked(false);

    // The snapshot also covers previewPending, so a redraw requested by the switch would show up
    // here.
    const auto before = snapshot();
    trigger("Showgraph1");
    EXPECT_TRUE(widget<QAction>("Showgraph1")->isChecked());
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(form->Timer1().isEnabled());
}

}  // namespace
}  // namespace lattirune::testing
