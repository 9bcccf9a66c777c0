/*
 * Clicks items of the EXAMPLES list and compares what each preset leaves in the model with what
 * the widgets show. Most choices arm one preview tick, after which Button7 starts the run; t1
 * starts running at once. A preset builds on the state left by the one before, so the order of
 * choices within a test is part of what it checks. Some presets change the model without
 * refreshing the edits, which is why both sides are read.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>

#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

constexpr const char* kHints[] = {"Label36", "Label41", "Label42", "Label43", "Label44"};

class ExamplesTest : public WindowTest {
protected:
    RadioGroup& list() { return *widget<RadioGroup>("RadioGroup5"); }
    // A user's click on an item of "EXAMPLES".
    void choose(int item) { list().button(item)->click(); }
    bool hintsVisible() {
        return std::all_of(std::begin(kHints), std::end(kHints),
                           [this](const char* name) { return widget<QLabel>(name)->isVisible(); });
    }
    // Not the negation of hintsVisible(): with only some of the labels showing, both return false,
    // so a half-done change fails either check.
    bool hintsHidden() {
        return std::none_of(std::begin(kHints), std::end(kHints),
                            [this](const char* name) { return widget<QLabel>(name)->isVisible(); });
    }
    std::array<double, kSiteCapacity> profile() {
        std::array<double, kSiteCapacity> copy;
        std::copy_n(model->profile.data(), kSiteCapacity, copy.begin());
        return copy;
    }
};

// -1 means no item at all and differs from item 0, which is a real entry of the list. Valid items
// run from 0 to 16.
TEST_F(ExamplesTest, NothingIsSelectedAtStart) {
    EXPECT_EQ(list().itemIndex(), -1);
    EXPECT_EQ(list().count(), 17);
}

TEST_F(ExamplesTest, ClustersThenFromZero) {
    choose(1);
    EXPECT_EQ(text("Label26"), "-1.498176");
    EXPECT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
    // A choice only arms the preview: the flag and the timer are set together, and the tick below
    // clears both. The buttons stay as in a stopped form.
    EXPECT_TRUE(model->previewPending);
    EXPECT_TRUE(form->Timer1().isEnabled());
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
    EXPECT_TRUE(hintsHidden());

    EXPECT_EQ(tick(5), 1) << "one preview tick, then the timer is off";
    EXPECT_FALSE(model->previewPending);
    EXPECT_EQ(model->profile[0], 0.005279541015625);
    EXPECT_EQ(text("Label196"), "0.005279541015625") << "the value label of y(0)";

    // The b box was checked: clearing it resets b to 0.01, which this row keeps.
    choose(2);
    EXPECT_EQ(model->coefB, 0.01);
    // The kept b enters as its square: -24480, the value this row gives right after start, plus
    // 0.01 * 0.01 makes -24479.9999.
    EXPECT_EQ(text("Label26"), "-24479.9999");
    EXPECT_FALSE(widget<QCheckBox>("CheckBox3")->isChecked());
}

TEST_F(ExamplesTest, FromZeroRightAfterStart) {
    choose(2);
    EXPECT_EQ(text("Label26"), "-24480");
    EXPECT_EQ(text("Edit2"), "40");
    EXPECT_EQ(text("Edit3"), "14");
    EXPECT_EQ(text("Edit12"), "60");
    EXPECT_EQ(text("Edit1"), "3000");
    EXPECT_EQ(widget<RadioGroup>("RadioGroup3")->itemIndex(), 1);
    EXPECT_EQ(text("Edit4"), "12");
    EXPECT_EQ(text("Edit7"), "-1") << "a stick of height 0 shows as absent";
}

// The label is compared as text, so its rounding and number of digits count too. Items 4 and 5 are
// not in the table; the t1 and t2 tests choose them.
TEST_F(ExamplesTest, DiscriminantAfterEachPreset) {
    struct Row {
        int item;
        const char* discriminant;
    };
    // In list order, so that each row starts from the one before.
    const Row rows[] = {
        {3, "0"},
        {6, "0"},
        {7, "0"},
        {8, "0"},
        {9, "0"},
        {10, "0"},
        {11, "-0.0225225"},
        {12, "4.53541284"},
        {13, "4.53541284"},
        {14, "4.53541284"},
        {15, "-19.9791790128"},
        {16, "0"},
    };
    for (const Row& row : rows) {
        choose(row.item);
        EXPECT_EQ(text("Label26"), row.discriminant) << "item " << row.item;
    }
}

TEST_F(ExamplesTest, SixSolitonsShowTheirSticks) {
    choose(6);
    const char* sites[] = {"46", "30", "32", "40", "6", "17"};
    const char* heights[] = {"225", "200", "150", "100", "50", "26"};
    for (int k = 0; k < kStickCount; ++k) {
        EXPECT_EQ(text(kSiteEdits[k]), sites[k]) << kSiteEdits[k];
        EXPECT_EQ(text(kHeightEdits[k]), heights[k]) << kHeightEdits[k];
    }
    // The height edits show hundredths: 225 stands for 2.25 in the profile. With N = 50 the
    // 300-pixel square gives each site 6 pixels.
    EXPECT_EQ(model->profile[46], 2.25);
    EXPECT_EQ(text("Edit21"), "50");
    EXPECT_EQ(model->sitePitch, 6.0);
    EXPECT_TRUE(widget<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(model->trackInvariants);

    // The preview also measures peaks, adding up neighbouring sites: 2.00 at site 30 and 1.50 at
    // site 32 make 3.5, which beats the lone 2.25 at site 46.
    tick();
    EXPECT_FALSE(form->Timer1().isEnabled());
    // Sites 30 and 32 share the window around 31.
    EXPECT_EQ(text("Label31"), "3.5") << "the preview tick finds the largest peak";
}

TEST_F(ExamplesTest, NoAndTheSameItemAgainDoNothing) {
    choose(6);
    tick();
    const auto before = profile();
    const auto source = model->random.state();
    for (const int item : {6, 0}) {
        // The 7.0 is a marker that a preset run would overwrite, and an unchanged random state
        // shows that nothing was drawn. The old value goes back at the end of each pass so that
        // the whole profile can be compared after the loop.
        model->profile[3] = 7.0;
        choose(item);
        EXPECT_EQ(model->profile[3], 7.0) << "item " << item;
        EXPECT_EQ(model->random.state(), source) << "item " << item;
        EXPECT_FALSE(form->Timer1().isEnabled()) << "item " << item;
        model->profile[3] = before[3];
    }
    EXPECT_EQ(profile(), before);

    // After another item the same one runs again, with the next draws.
    choose(6);
    EXPECT_NE(model->random.state(), source);
    EXPECT_TRUE(form->Timer1().isEnabled());
}

// Unlike the other presets tested here, t1 has no preview: it sets arrivalWatch, and the buttons
// look as they do during a run straight after the click.
TEST_F(ExamplesTest, T1RunsByItselfUntilThePulseArrives) {
    const auto* up = widget<QLabel>("Label58");
    const auto* end = widget<QLabel>("Label57");
    EXPECT_FALSE(up->isVisible());
    choose(4);
    EXPECT_TRUE(up->isVisible());
    EXPECT_TRUE(end->isVisible());
    EXPECT_TRUE(hintsVisible()) << "t1 leaves the hints";
    EXPECT_TRUE(model->arrivalWatch);
    EXPECT_FALSE(model->previewPending);
    EXPECT_EQ(model->tickCount, 0);
    EXPECT_FALSE(enabled("Button7"));
    EXPECT_TRUE(enabled("Button2"));
    EXPECT_EQ(text("Edit4"), "0");
    EXPECT_EQ(text("Edit5"), "-1");

    // The large number is only a bound. Fewer ticks mean that the timer was switched off from
    // inside the run, which is the arrival being tested.
    const int ticks = tick(100000);
    ASSERT_LT(ticks, 100000) << "the pulse never arrived";
    EXPECT_FALSE(model->arrivalWatch);
    EXPECT_GT(model->profile[25], 1.755);
    EXPECT_GT(model->tickCount, 0);
    EXPECT_EQ(text("Label5"), QString::number(model->tickCount));
    EXPECT_TRUE(enabled("Button7")) << "the arrival runs Stop";
    EXPECT_FALSE(enabled("Button2"));

    // The markers stay for good.
    choose(1);
    EXPECT_TRUE(up->isVisible());
    EXPECT_TRUE(end->isVisible());
}

TEST_F(ExamplesTest, T2KeepsItsStickSetUnsynced) {
    choose(5);
    EXPECT_TRUE(widget<QLabel>("Label58")->isVisible());
    EXPECT_TRUE(form->Timer1().isEnabled());
    EXPECT_EQ(model->stickSite[1], 27);
    EXPECT_EQ(model->profile[27], 2.13);
    EXPECT_EQ(text("Edit4"), "10") << "t2 leaves the stick edits as they were";
}

TEST_F(ExamplesTest, DarkAndLightLeavesItsEditsBehind) {
    choose(12);
    EXPECT_EQ(model->baselineOffset, 0.1);
    EXPECT_EQ(text("Edit20"), "0.000");
    EXPECT_EQ(model->randomAmplitude, 10.0);
    EXPECT_EQ(text("Edit25"), "50.000");
    EXPECT_EQ(text("Edit4"), "10") << "sticks 0 and 1 changed, the edits did not";
    EXPECT_EQ(text("Edit8"), "50");
    // The tolerant comparison allows for rounding in a computed height; heights stored as plain
    // literals are compared exactly elsewhere.
    EXPECT_DOUBLE_EQ(model->profile[0], 0.22);
    EXPECT_EQ(text("Edit21"), "60");
}

TEST_F(ExamplesTest, RandAeqwVShowsItsCountButNotItsAmplitude) {
    choose(16);
    EXPECT_EQ(text("Edit24"), "20");
    EXPECT_EQ(text("Edit25"), "50.000");
    EXPECT_EQ(model->randomAmplitude, 10.0);
    EXPECT_TRUE(widget<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
}

// The preview tick alone must leave the hints up. They are checked again only after both Button7
// and a tick, so the test does not fix which of the two hides them.
TEST_F(ExamplesTest, PlusKeepsTheHintsUntilTheRunStarts) {
    choose(13);
    tick();
    EXPECT_TRUE(hintsVisible());
    EXPECT_FALSE(form->Timer1().isEnabled());
    form->Button7Click();
    tick();
    EXPECT_TRUE(hintsHidden());
}

TEST_F(ExamplesTest, PresetDuringARunTakesOver) {
    choose(3);
    tick();
    form->Button7Click();
    tick(3);
    ASSERT_GT(model->tickCount, 0);
    // Read before the new choice, so the later comparison shows two things: the preset does not
    // reset the count, and the preview does not advance it.
    const int steps = model->tickCount;
    choose(9);
    EXPECT_EQ(tick(10), 1) << "the pending preview ends the run after one tick";
    EXPECT_EQ(model->tickCount, steps) << "the preview does not step";
    EXPECT_EQ(model->profile[2], 1.3);
}

// The stick at site 20 is a marker that the preset has to wipe. The value expected at site 0 is
// the one item 1 gives in ClustersThenFromZero. The form object outlives close(), so its model and
// timer can still be read.
TEST_F(ExamplesTest, ClosingRunsTheClustersPreset) {
    model->profile[20] = 3.0;
    form->close();
    EXPECT_EQ(model->profile[20], 0.0);
    EXPECT_EQ(model->profile[0], 0.005279541015625);
    EXPECT_FALSE(form->Timer1().isEnabled());
}

}  // namespace
}  // namespace lattirune::testing
