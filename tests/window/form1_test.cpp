/*
 * The main window is driven through its buttons, edits and menu items, and the result is read back
 * from the model, the labels and single pixels of the drawing. Ticks are advanced by hand, so the
 * number that ran tells when a run stopped. A tick is either a preview, which draws and stops the
 * timer, or a running tick, which checks its stop conditions and steps the lattice or the box-ball
 * row. Most run tests therefore spend the preview first and press "Go" afterwards.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "display/client_area.h"
#include "display/sum_chart.h"
#include "window/up_down.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class Form1Test : public WindowTest {
protected:
    QRgb pixel(int x, int y) { return form->clientArea().image().pixel(x, y); }
    QRgb face() { return form->clientArea().faceColour().rgb(); }

    // A profile of `value` on every site, shown and ready to run.
    void flatProfile(double value) {
        // The order matters: makeReady enables "Go", and the tick uses up the preview, so the
        // first tick after "Go" is already a running one.
        for (int i = 0; i < model->pointCount; ++i) model->profile[i] = value;
        form->requestPreview();
        form->makeReady();
        tick();
    }
};

constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kMaroon = qRgb(128, 0, 0);

TEST_F(Form1Test, StartsIdleWithTheDefaultsShown) {
    EXPECT_FALSE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_EQ(form->Timer1().interval(), 5);
    EXPECT_EQ(text("Label5"), "0");
    EXPECT_EQ(text("Edit2"), "30");
    EXPECT_EQ(text("Edit24"), "10");
    EXPECT_EQ(text("Label38"), "1.001");
    EXPECT_EQ(text("Label26"), "-2.450348");
    EXPECT_EQ(model->kExponent, 30);
    EXPECT_DOUBLE_EQ(model->coefA, 1.001);
    EXPECT_TRUE(widget<QLabel>("Label36")->isVisible());
    const char* peaks[] = {"Label31", "Label30", "Label29", "Label28", "Label188", "Label189"};
    const char* starts[] = {"2.25", "2", "1.5", "1", "0.5", "0.25"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text(peaks[i]), starts[i]) << peaks[i];
    EXPECT_FALSE(widget<QAction>("Havecellsoliton1")->isChecked());
    EXPECT_FALSE(widget<QAction>("Showgraph1")->isChecked());
    EXPECT_FALSE(widget<QAction>("Makebb1")->isChecked());
}

TEST_F(Form1Test, PointsEditAcceptsOneTo199AndAlwaysClearsTheSquare) {
    struct Case {
        const char* typed;
        int points;
    };
    // The cases build on each other: the rejected inputs must keep the 45 of the first one. In "
    // 1x" the leading blank is skipped and reading ends at the x, which gives 1.
    const Case cases[] = {{"45", 45}, {"250", 45}, {"0", 45}, {"abc", 45}, {"199", 199}, {" 1x", 1}};
    for (const Case& c : cases) {
        form->DrawSticks();  // something in the square to clear
        // Site 0 is drawn at x = 5 whatever the pitch, so this pixel shows whether the square was
        // cleared.
        ASSERT_NE(pixel(5, 10), face());
        type("Edit21", c.typed);
        EXPECT_EQ(model->pointCount, c.points) << c.typed;
        EXPECT_DOUBLE_EQ(model->sitePitch, 300.0 / c.points) << c.typed;
        EXPECT_EQ(pixel(5, 10), face()) << c.typed;
    }
}

TEST_F(Form1Test, ScaleButtonsMultiplyAndNeverReachZero) {
    // Each click scales by 1.5 and drops the fraction: 100, 150, 225 upwards, and 100 / 1.5 =
    // 66.67 becomes 66 downwards. From 1 the result would be 0, so it is held at 1; 2000000000 *
    // 1.5 does not fit an int and is held at the largest one.
    click("Button49");
    EXPECT_EQ(text("Edit1"), "150");
    click("Button49");
    EXPECT_EQ(model->verticalScale, 225);
    type("Edit1", "100");
    click("Button50");
    EXPECT_EQ(model->verticalScale, 66);
    type("Edit1", "1");
    click("Button50");
    EXPECT_EQ(model->verticalScale, 1);
    EXPECT_EQ(text("Edit1"), "1");
    type("Edit1", "2000000000");
    click("Button49");
    EXPECT_EQ(model->verticalScale, 2147483647);
}

TEST_F(Form1Test, SpeedEditAndSpinnerFollowEachOther) {
    type("Edit12", "7");
    EXPECT_EQ(model->stepsPerTick, 7);
    EXPECT_EQ(widget<UpDown>("UpDown3")->position(), 7);
    widget<UpDown>("UpDown3")->click(true);
    EXPECT_EQ(text("Edit12"), "8");
    EXPECT_EQ(model->stepsPerTick, 8);
    // Zero is accepted; a QTimer with interval 0 fires whenever the event loop has nothing else to
    // do.
    type("Edit23", "0");
    EXPECT_EQ(form->Timer1().interval(), 0);
}

TEST_F(Form1Test, PreviewTickDrawsWithoutSteppingAndStops) {
    model->profile[3] = 1.5;
    form->requestPreview();
    EXPECT_EQ(tick(5), 1);
    EXPECT_FALSE(model->previewPending);
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_EQ(model->tickCount, 0);
    EXPECT_DOUBLE_EQ(model->profile[3], 1.5);
    EXPECT_TRUE(widget<QLabel>("Label36")->isVisible()) << "a preview keeps the hints";
    EXPECT_EQ(text("Label199"), "1.5");
    // Site 3 at x = 35: a 150-pixel maroon stick over its silver guide line.
    EXPECT_EQ(pixel(35, 0), kMaroon);
    // The height is value times scale, 1.5 * 100 = 150 rows, counted from row 0 to 149. The column
    // is 3 * 10 + 5 = 35, with a pitch of 300 / 30 = 10.
    EXPECT_EQ(pixel(35, 149), kMaroon);
    EXPECT_EQ(pixel(35, 150), kSilver);
    EXPECT_EQ(pixel(35, 299), kSilver);
    EXPECT_EQ(pixel(5, 0), kSilver);
    EXPECT_EQ(pixel(295, 299), kSilver);
    EXPECT_EQ(pixel(40, 100), face()) << "between the columns";
}

TEST_F(Form1Test, GoRunsUntilTheStepLimitExactly) {
    flatProfile(0.1);
    click("Button7");
    EXPECT_FALSE(enabled("Button7"));
    EXPECT_TRUE(enabled("Button2"));
    EXPECT_EQ(tick(1000), 180);
    EXPECT_EQ(model->tickCount, 180);
    // At the limit the label holds the full count, not the 179 that a running tick shows before
    // its step.
    EXPECT_EQ(text("Label5"), "180");
    EXPECT_FALSE(widget<QLabel>("Label36")->isVisible()) << "a running tick hides the hints";
    EXPECT_EQ(model->sumHistoryCount, 180);

    // The limit is met only by an exact match. In sevens the count goes from 175 to 182, or from
    // 180 to 187, and misses it. "Stop" comes first because "Go" disabled its own button.
    type("Edit12", "7");
    click("Button2");
    click("Button7");
    EXPECT_EQ(tick(100), 100) << "a count that jumps past the limit never stops";
}

TEST_F(Form1Test, StepCountLabelShowsTheCountBeforeTheStepUnlessTracking) {
    flatProfile(0.1);
    click("Button7");
    tick(3);
    // The third tick shows the 2 steps done before it; with tracking on, the fourth shows 4, its
    // own step included.
    EXPECT_EQ(text("Label5"), "2");
    model->trackInvariants = true;
    tick();
    EXPECT_EQ(text("Label5"), "4");
}

TEST_F(Form1Test, BlowUpGuardWarnsOnceAndKeepsTheRunButtons) {
    flatProfile(300.0);
    // 30 * 300 + 1000 = 10000. The guard trips at exactly this sum although its message says
    // "greater than". The extra is added after the preview.
    model->profile[0] += 1000.0;  // the sum is exactly 10000
    click("Button7");
    unexpectedMessagesAllowed = true;
    EXPECT_EQ(tick(10), 1);
    EXPECT_EQ(sink.messages, QStringList{"Warning: SUM > 10000"});
    EXPECT_EQ(model->tickCount, 0) << "no step after the warning";
    EXPECT_FALSE(form->Timer2().isEnabled());
    // The guard stops the timer without running "Stop", so the buttons stay as "Go" left them.
    EXPECT_FALSE(enabled("Button7"));
    EXPECT_TRUE(enabled("Button2"));
}

TEST_F(Form1Test, SumJustBelowTheGuardRuns) {
    flatProfile(9999.0 / 30);
    click("Button7");
    EXPECT_EQ(tick(), 1);
    EXPECT_TRUE(form->Timer1().isEnabled());
}

TEST_F(Form1Test, TrackingShowsTheSixPeaks) {
    // The sticks stand five sites apart with zeros between them, so each is a peak of its own;
    // together they add up to the 7.5 checked last.
    const std::pair<int, double> sticks[] = {{2, 2.25}, {7, 2}, {12, 1.5}, {17, 1}, {22, 0.5}, {27, 0.25}};
    for (auto [site, value] : sticks) model->profile[site] = value;
    model->trackInvariants = true;
    form->requestPreview();
    tick();
    const char* peaks[] = {"Label31", "Label30", "Label29", "Label28", "Label188", "Label189"};
    const char* shown[] = {"2.25", "2", "1.5", "1", "0.5", "0.25"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text(peaks[i]), shown[i]) << peaks[i];
    EXPECT_EQ(text("Label9"), "7.5");
}

TEST_F(Form1Test, ArrivalWatchStopsStrictlyAboveTheThreshold) {
    model->stickHeight[0] = 195;
    model->profile[25] = 1.755;
    model->arrivalWatch = true;
    // With no steps per tick the lattice stands still, so the planted y(25) stays as written. The
    // threshold for height 195 is 0.9 * 0.01 * 195 = 1.755.
    model->stepsPerTick = 0;
    form->makeReady();
    click("Button7");
    EXPECT_EQ(tick(), 1);
    EXPECT_TRUE(form->Timer1().isEnabled()) << "exactly the threshold is not an arrival";
    model->profile[25] = 1.7551;
    // An arbitrary count, to show that the label reports the model's count at the arrival.
    model->tickCount = 42;
    tick();
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_FALSE(model->arrivalWatch);
    EXPECT_EQ(text("Label5"), "42");
    EXPECT_TRUE(enabled("Button7"));
}

TEST_F(Form1Test, StopPlotsTheSumsOfTheRunOrTheLogProfile) {
    flatProfile(1.0);
    model->profile[4] = std::exp(1.0);
    click("Button7");
    tick();
    click("Button2");
    QLineSeries* series = form->chart().series();
    // One tick leaves one point, the sum before the step: 29 sites of 1 plus e.
    ASSERT_EQ(series->count(), 1);
    EXPECT_EQ(series->at(0).x(), 0);
    EXPECT_DOUBLE_EQ(series->at(0).y(), 29 + std::exp(1.0));

    widget<QAction>("Showgraph1")->trigger();
    EXPECT_TRUE(widget<QAction>("Showgraph1")->isChecked());
    // With the graph switch on, "Stop" plots one logarithm per site: ln 1 = 0 and ln e = 1. The -1
    // has no logarithm and is plotted as 0.
    model->profile[5] = -1;
    click("Button7");
    click("Button2");
    ASSERT_EQ(series->count(), 30);
    EXPECT_DOUBLE_EQ(series->at(0).y(), 0.0);
    EXPECT_DOUBLE_EQ(series->at(4).y(), 1.0);
    EXPECT_DOUBLE_EQ(series->at(5).y(), 0.0);
}

TEST_F(Form1Test, ArithmeticFaultStopsTheRunWithOneMessage) {
    model->smallCMode = true;
    // The zero divisor does no harm during the preview in flatProfile, which takes no step; the
    // first running tick faults. Unlike the blow-up guard, the fault gives "Go" back and leaves
    // the profile as it was.
    model->nDivisor = 0;
    flatProfile(1.0);
    const double before = model->profile[7];
    click("Button7");
    unexpectedMessagesAllowed = true;
    EXPECT_EQ(tick(10), 1);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Arithmetic fault: ")) << sink.messages[0].toStdString();
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_EQ(model->profile[7], before);
}

TEST_F(Form1Test, BoxBallModeSetsUpTheRowAndStopsWhenItEmpties) {
    widget<QAction>("Havecellsoliton1")->trigger();
    EXPECT_TRUE(form->boxBallMode());
    EXPECT_EQ(form->Timer1().interval(), 1000);
    EXPECT_EQ(text("Edit23"), "1000");
    EXPECT_EQ(model->pointCount, 50);
    // 300 / 50 = 6, so box i is drawn at x = 6 * i + 5: box 1 at 11, box 3 at 23. A ball is a
    // stick of height 1, 100 rows at this scale.
    EXPECT_DOUBLE_EQ(model->sitePitch, 6.0);
    EXPECT_EQ(model->verticalScale, 100);
    EXPECT_EQ(model->cells[1] + model->cells[2] + model->cells[8], 3);
    EXPECT_EQ(tick(), 1) << "the pattern's preview";
    EXPECT_EQ(pixel(11, 99), kMaroon) << "box 1 at x = 11";
    EXPECT_EQ(pixel(11, 100), kSilver);
    EXPECT_EQ(pixel(23, 50), kSilver) << "box 3 is empty";

    click("Button7");
    // The balls move out of the row, and the run ends on its own before the 100 ticks are used up.
    const int ticks = tick(100);
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(model->tickCount, 0) << "box-ball steps are not lattice steps";
    EXPECT_TRUE(enabled("Button7")) << "the empty row ran Stop";
    for (int i = 0; i < 50; ++i) ASSERT_EQ(model->cells[i], 0);

    widget<QAction>("Havecellsoliton1")->trigger();
    EXPECT_FALSE(form->boxBallMode());
    // Leaving the mode does not bring back the earlier 30 sites or the 5 ms interval.
    EXPECT_EQ(model->pointCount, 50);
    EXPECT_EQ(form->Timer1().interval(), 1000);
}

TEST_F(Form1Test, PressesOnControlsOverTheSquareDoNotToggleCells) {
    widget<QAction>("Havecellsoliton1")->trigger();
    // Spends the pattern's preview, so a running Timer1 further down can only come from a press.
    tick();
    QWidget& client = form->clientArea();
    // The picture at the right edge, the axis panel below, then the bare square.
    for (QPoint at : {QPoint(297, 50), QPoint(10, 295)}) {
        QWidget* target = client.childAt(at);
        ASSERT_NE(target, nullptr);
        // A press goes to the child that covers the point, in that child's own coordinates. The
        // two points lie over the columns of boxes 49 and 1, so a press let through to the square
        // would change a cell checked below.
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&client, at));
    }
    EXPECT_EQ(model->cells[49], 0);
    EXPECT_EQ(model->cells[1], 1);
    EXPECT_FALSE(form->Timer1().isEnabled());
    QTest::mousePress(&client, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_EQ(model->cells[1], 0);
    // A press on the bare square toggles the cell and starts the timer.
    EXPECT_TRUE(form->Timer1().isEnabled());
}

TEST_F(Form1Test, LiftStopTickShowsInTheHiddenEdit) {
    form->LiftStopTick();
    EXPECT_EQ(model->stopTick, 1000000);
    EXPECT_EQ(text("Edit22"), "1000000");
    type("Edit22", "12");
    EXPECT_EQ(model->stopTick, 12);
}

TEST_F(Form1Test, ClosingRunsStopTheFirstExampleGoAndStop) {
    // The form and its model are read after close(), so the window must not delete itself on
    // closing.
    form->close();
    EXPECT_FALSE(form->Timer1().isEnabled());
    // About 0.00528, the first site of the example's profile, which shows that the example
    // replaced the earlier one.
    EXPECT_DOUBLE_EQ(model->profile[0], 346 * 0.5 / 32768);
    EXPECT_DOUBLE_EQ(model->coefC, 0.374544);
    EXPECT_TRUE(enabled("Button7"));
    EXPECT_FALSE(enabled("Button2"));
}

}  // namespace
}  // namespace lattirune::testing
