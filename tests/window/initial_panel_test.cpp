/*
 * Drives the INITIAL panel through its edits and buttons, then compares the shown texts, the model
 * and the run controls. Typing in an edit stores a value in the model; stick buttons rewrite the
 * stick table, and profile buttons build the profile from those values. The fixture adds a check
 * of the stick table and a check of Go, Stop and the pending preview. Steps inside a test build on
 * one another, since a click starts from the model the last one left.
 */
#include "window/initial_panel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class InitialPanelTest : public WindowTest {
protected:
    // Each list needs an entry for each of the kStickCount sticks, as both are indexed by k. Site
    // -1 marks a row of the table without a stick.
    void expectSticks(const QStringList& sites, const QStringList& heights) {
        for (int k = 0; k < kStickCount; ++k) {
            EXPECT_EQ(text(kSiteEdits[k]), sites[k]) << kSiteEdits[k];
            EXPECT_EQ(text(kHeightEdits[k]), heights[k]) << kHeightEdits[k];
        }
    }
    // Go and Stop after a builder button, and whether it asked for a preview.
    void expectRunButtons(bool go, bool stop, bool preview) {
        EXPECT_EQ(enabled("Button7"), go);
        EXPECT_EQ(enabled("Button2"), stop);
        // Timer1 also drives runs, so the timer alone does not prove a preview; the model's flag
        // has to agree with it.
        EXPECT_EQ(form->Timer1().isEnabled(), preview);
        EXPECT_EQ(model->previewPending, preview);
    }
};

TEST_F(InitialPanelTest, StartShowsTheLoadedStickSet) {
    expectSticks({"10", "-1", "-1", "-1", "-1", "-1"}, {"50", "0", "0", "0", "0", "0"});
    EXPECT_EQ(text("Edit24"), "10");
    EXPECT_EQ(text("Edit18"), "0.000000");
    EXPECT_EQ(text("Edit19"), "0.10000");
    EXPECT_EQ(text("Edit25"), "50.000");
    auto& panel = form->initialPanel();
    EXPECT_EQ(panel.objectName(), "GroupBox14");
    EXPECT_EQ(panel.title(), "INITIAL");
    EXPECT_EQ(panel.geometry(), QRect(360, 0, 257, 369));
    EXPECT_EQ(widget<QPushButton>("Button57")->geometry(), QRect(200, 192, 49, 33));
    EXPECT_EQ(widget<QGroupBox>("GroupBox4")->title(), "n[6]    100*A[6]");
    EXPECT_FALSE(widget<QPushButton>("Button47")->isVisible());
}

TEST_F(InitialPanelTest, EditsStoreWhatIsTyped) {
    struct Row {
        const char* edit;
        const char* typed;
        double expected;
        double (*read)(const ModelState&);
    };
    // A text counts as far as it forms a number: "1e-1x" gives 0.1 and "abc" gives 0. Sites wrap
    // at 16 bits, so 65546 - 65536 = 10.
    const Row rows[] = {
        {"Edit18", "0.25", 0.25, [](const ModelState& m) { return m.constLevel; }},
        {"Edit19", "1e-1x", 0.1, [](const ModelState& m) { return m.stepLevel; }},
        {"Edit25", "abc", 0.0, [](const ModelState& m) { return m.randomAmplitude; }},
        {"Edit20", "-0.5", -0.5, [](const ModelState& m) { return m.baselineOffset; }},
        {"Edit24", " 17 points", 17, [](const ModelState& m) { return double(m.randomCount); }},
        {"Edit5", "65546", 10, [](const ModelState& m) { return double(m.stickSite[1]); }},
        {"Edit16", "-3", -3, [](const ModelState& m) { return double(m.stickSite[5]); }},
        {"Edit17", "-225", -225, [](const ModelState& m) { return double(m.stickHeight[5]); }},
    };
    for (const Row& row : rows) {
        type(row.edit, row.typed);
        EXPECT_EQ(row.read(*model), row.expected) << row.edit << " \"" << row.typed << "\"";
    }
}

TEST_F(InitialPanelTest, EveryKeystrokeIsStored) {
    type("Edit8", "");
    EXPECT_EQ(model->stickHeight[0], 0);
    for (const char* typed : {"2", "22", "225"}) {
        type("Edit8", typed);
        EXPECT_EQ(model->stickHeight[0], QString(typed).toInt());
    }
}

TEST_F(InitialPanelTest, StickButtonsChangeOnlyTheStickSet) {
    model->profile[16] = 0.5;
    click("Button29");
    expectSticks({"16", "10", "-1", "-1", "-1", "-1"}, {"225", "200", "0", "0", "0", "0"});
    // The expected heights fit a factor of 1.3 with the fraction dropped: 225 / 1.3 = 173.08 gives
    // 173, and 173 * 1.3 = 224.9 gives 224, so growing does not restore the old height.
    click("Button54");
    expectSticks({"16", "10", "-1", "-1", "-1", "-1"}, {"173", "153", "0", "0", "0", "0"});
    click("Button55");
    expectSticks({"16", "10", "-1", "-1", "-1", "-1"}, {"224", "198", "0", "0", "0", "0"});
    click("Button58");
    expectSticks({"16", "10", "-1", "-1", "-1", "-1"}, {"-224", "-198", "0", "0", "0", "0"});
    EXPECT_EQ(model->profile[16], 0.5);
    expectRunButtons(false, false, false);
}

TEST_F(InitialPanelTest, ShrinkingAStickOfTwoRemovesIt) {
    // 2 / 1.3 = 1.54 is cut to 1, and a stick of height 1 loses its site. Button56 then has
    // nothing to add to the profile.
    type("Edit8", "2");
    click("Button54");
    EXPECT_EQ(text("Edit8"), "1");
    EXPECT_EQ(text("Edit4"), "-1");
    click("Button56");
    for (int i = 0; i < 30; ++i) EXPECT_EQ(model->profile[i], 0.0) << "site " << i;
}

TEST_F(InitialPanelTest, ProfileButtonsPreviewAndMakeReady) {
    type("Edit18", "0.5");
    type("Edit19", "2");
    // Half of 31 in whole numbers is 15, so site 14 is the last on Edit18's level and site 15 the
    // first on Edit19's.
    type("Edit21", "31");
    click("Button78");
    expectRunButtons(true, false, true);
    EXPECT_EQ(model->profile[14], 0.5);
    EXPECT_EQ(model->profile[15], 2.0);
    // Five ticks are asked for but one runs, because the preview switches the timer off.
    EXPECT_EQ(tick(5), 1);
    expectRunButtons(true, false, false);

    type("Edit21", "4");
    type("Edit18", "0");
    type("Edit19", "1");
    click("Button79");
    EXPECT_EQ(model->profile[3], 0.75);
    click("Button77");
    EXPECT_EQ(model->profile[3], 0.0);
    click("Button56");
    // Button79 and Button77 worked on 4 sites, so site 10 still holds the 0.5 from Button78; stick
    // 0 adds 50 / 100.
    EXPECT_EQ(model->profile[10], 1.0) << "stick 0 adds at site 10, past the ring of 4";
}

TEST_F(InitialPanelTest, ClearAndSmoothLeaveTheRunButtons) {
    for (const char* button : {"Button75", "Button76"}) {
        click(button);
        expectRunButtons(false, false, true);
        tick();
    }
    form->Button7Click();
    model->profile[0] = 3.0;
    click("Button76");
    expectRunButtons(false, true, true);
    // Site 29 is next to site 0 on the ring of 30. The short factor matters: 1.0 / 3 would differ
    // by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(model->profile[29], 3.0 * 0.3333333);
    EXPECT_EQ(tick(5), 1) << "the preview ends the run";
}

TEST_F(InitialPanelTest, NoiseRunsGoThenPreviews) {
    model->tickCount = 9;
    model->sumHistoryCount = 4;
    type("Edit24", "0");
    click("Button57");
    EXPECT_EQ(model->tickCount, 0);
    EXPECT_EQ(model->sumHistoryCount, 0);
    expectRunButtons(true, false, true);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(model->profile[i], 0.0);

    type("Edit24", "2");
    click("Button57");
    // Two points are asked for, so sites 0 and 1 are filled and site 2 stays zero.
    EXPECT_EQ(model->profile[0], 346 * 0.5 / 32768);
    EXPECT_EQ(model->profile[2], 0.0);
}

TEST_F(InitialPanelTest, RandomPlacedSetReturnsToTheNormalForm) {
    auto* cMode = widget<RadioGroup>("RadioGroup3");
    cMode->setItemIndex(1);
    ASSERT_TRUE(model->smallCMode);
    click("Button27");
    EXPECT_EQ(cMode->itemIndex(), 0);
    EXPECT_FALSE(model->smallCMode);
    EXPECT_EQ(model->stopTick, 1000000);
    EXPECT_EQ(widget<QLineEdit>("Edit22")->text(), "1000000");
    expectSticks({"16", "10", "2", "10", "16", "7"}, {"225", "150", "200", "100", "50", "26"});
    // Sticks 0 and 4 both stand at site 16. The profile holds the later height, 50 / 100, not its
    // sum with 225.
    EXPECT_EQ(model->profile[16], 0.5);
    expectRunButtons(true, false, true);
}

TEST_F(InitialPanelTest, HiddenButton47ShowsTheStickSet) {
    // Writing to the model leaves the edits as they were until the click. The click also drops the
    // site of a stick of height 1, so 22 becomes -1.
    model->stickSite[3] = 22;
    model->stickHeight[3] = 1;
    model->stickHeight[4] = 90;
    click("Button47");
    EXPECT_EQ(text("Edit7"), "-1");
    EXPECT_EQ(text("Edit11"), "1");
    EXPECT_EQ(text("Edit15"), "90");
    EXPECT_EQ(model->stickSite[3], -1);
}

}  // namespace
}  // namespace lattirune::testing
