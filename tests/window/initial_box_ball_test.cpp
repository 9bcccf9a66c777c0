/*
 * Checks the box-ball row through the form: menu actions and mouse clicks edit model->cells, and
 * hand-driven timer ticks preview or run the result. An edit arms the timer for one preview tick,
 * and Button7 starts a run. tick(n) returns how many ticks ran before the timer went off, so a
 * result below n means the form stopped by itself.
 */
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <set>

#include "model/box_ball.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class BoxBallPatternsTest : public WindowTest {
protected:
    void trigger(const char* action) { widget<QAction>(action)->trigger(); }
    // The closing tick uses up the preview, so callers start with the timer off. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void switchOn() {
        trigger("Havecellsoliton1");
        ASSERT_TRUE(form->boxBallMode());
        tick();
    }
    std::set<int> occupied() {
        std::set<int> cells;
        for (int i = 0; i < kSiteCapacity; ++i) {
            if (model->cells[i]) cells.insert(i);
        }
        return cells;
    }
};

TEST_F(BoxBallPatternsTest, SwitchingOnStartsWithTwoAndOne) {
    switchOn();
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 8}));
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
    EXPECT_FALSE(form->Timer1().isEnabled()) << "the preview tick has run";
}

TEST_F(BoxBallPatternsTest, MenuPatternsReplaceTheRow) {
    switchOn();
    trigger("N4X32");
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 3, 4, 8, 9, 10}));
    EXPECT_TRUE(model->previewPending);
    EXPECT_TRUE(form->Timer1().isEnabled());
    EXPECT_EQ(tick(5), 1);

    trigger("random1");
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 3, 4, 8, 9, 10}));
    EXPECT_FALSE(form->Timer1().isEnabled());
}

TEST_F(BoxBallPatternsTest, PatternsWorkWithTheAutomatonOff) {
    trigger("x1");
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 3, 9, 10, 15}));
    EXPECT_TRUE(enabled("Button7"));
}

// Boxes are 6 pixels wide here, so x = 290 falls in cell 48 (288 to 293) and x = 330 in cell 55.
// The height of the click does not matter: y = 10 fills cell 48 and y = 100 empties it. A click
// too far right, at 7000, changes nothing.
TEST_F(BoxBallPatternsTest, ClicksToggleCellsOnlyWithTheAutomatonOn) {
    form->FormMouseDown(290, 10);
    EXPECT_TRUE(occupied().empty());
    EXPECT_FALSE(form->Timer1().isEnabled());

    switchOn();
    QTest::mouseClick(form->centralWidget(), Qt::LeftButton, {}, QPoint(290, 10));
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 8, 48}));
    EXPECT_TRUE(form->Timer1().isEnabled());
    form->FormMouseDown(290, 100);
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 8}));
    form->FormMouseDown(330, 400);
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 8, 55}));
    form->FormMouseDown(7000, 10);
    EXPECT_EQ(occupied(), (std::set<int>{1, 2, 8, 55}));
}

TEST_F(BoxBallPatternsTest, ClickDuringARunHaltsItAfterOneTick) {
    switchOn();
    form->Button7Click();
    tick();
    form->FormMouseDown(200, 10);
    EXPECT_EQ(tick(5), 1);
    EXPECT_FALSE(enabled("Button7")) << "the buttons stay as during the run";
    EXPECT_TRUE(enabled("Button2"));
}

TEST_F(BoxBallPatternsTest, EmptyingTheLastCellStopsTheNextTick) {
    switchOn();
    form->Button7Click();
    // These are the left edges of cells 1, 2 and 8. The clicks must come before the first tick,
    // while the balls still stand there.
    for (int x : {6, 12, 48}) form->FormMouseDown(x, 10);
    ASSERT_TRUE(occupied().empty());
    tick();
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
    EXPECT_FALSE(form->Timer1().isEnabled());
}

TEST_F(BoxBallPatternsTest, RunEndsWhenTheLastBallLeaves) {
    switchOn();
    form->Button7Click();
    const int ticks = tick(1000);
    ASSERT_LT(ticks, 1000);
    EXPECT_EQ(countBalls(*model), 0);
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
}

}  // namespace
}  // namespace lattirune::testing
