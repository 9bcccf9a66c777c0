/*
 * Drives a Lab in box-ball mode from entered text to stepped cells and compares the result with
 * rows written out by hand or with the model's own step functions. Most tests begin with startRow,
 * which leaves the Lab running with its preview already shown, so that the next tick is the first
 * step; the ring and the carrier capacity are chosen between the two. What a step did is then read
 * from the cells, the controls and boxBallReadout. Other tests hand in rows, capacities or rings
 * that are refused and check that the earlier state stays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lab/lab.h"
#include "lab/lab_test_access.h"
#include "model/box_ball.h"
#include "model/box_ball_ring.h"
#include "model/box_ball_row_text.h"
#include "model/box_ball_rows.h"
#include "model/box_ball_solitons.h"

namespace lattirune {
namespace {

using rows::Row;
using rows::RowOf;

// Takes only the first N cells, so a comparison through this helper says nothing of the cells past
// N; tests that care about those look at the model directly.
Row cellsOf(const Lab& lab) {
    return Row(lab.model().cells.data(), lab.model().cells.data() + siteCount(lab.model()));
}

std::string pointsInput(const Lab& lab) { return lab.controls().inputs[std::size_t(Input::PointCount)]; }

// Box-ball mode with the row of text shown and "Go" pressed: the next tick steps.
void startRow(Lab& lab, const std::string& text) {
    (void)lab.setBoxBallMode(true);
    (void)lab.tick();
    // A failed ASSERT returns from startRow only, and the calling test goes on. It also needs this
    // function to return void.
    ASSERT_TRUE(lab.enterRow(text).messages.empty());
    (void)lab.tick();  // the preview
    (void)lab.go();
}

TEST(LabBoxBallTest, DefaultStepIsTheOriginalAutomatonAndTellsTheCarrierLoad) {
    Lab lab;
    startRow(lab, "11100100");
    EXPECT_FALSE(lab.controls().periodicRow);
    EXPECT_EQ(lab.controls().carrierCapacity, kUnboundedCapacity);

    // The copy must be made before the tick, so that BoxBallStep and the engine start from the
    // same cells.
    auto expected = std::make_unique<ModelState>(lab.model());
    BoxBallStep(*expected);
    const Outcome outcome = lab.tick();
    EXPECT_TRUE(outcome.ticked);
    EXPECT_EQ(cellsOf(lab), RowOf("00011011"));
    // Runs to kSiteCapacity and not just to the eighth box, so a ball written past the end of the
    // row would show here.
    EXPECT_TRUE(std::equal(lab.model().cells.data(), lab.model().cells.data() + kSiteCapacity,
                           expected->cells.data()));
    EXPECT_EQ(lab.model().tickCount, expected->tickCount) << "the automaton leaves the step count alone";

    // The carrier picks up the three balls, drops two, picks one, drops both.
    const BoxBallReadout readout = lab.boxBallReadout();
    EXPECT_EQ(readout.carrierLoad, (std::vector<int>{1, 2, 3, 2, 1, 2, 1, 0}));
    EXPECT_EQ(readout.loadStep, 1);
    EXPECT_EQ(readout.step, 1);
    EXPECT_EQ(readout.balls, 4);
    // The cells now show two blocks of two, yet the content is still a 1 and a 3, as in the
    // entered row: a step keeps it as long as no ball leaves. The lengths come in ascending order
    // and add up to the 4 balls.
    EXPECT_EQ(readout.content, (std::vector<int>{1, 3}));
    EXPECT_FALSE(readout.hasExit);
}

TEST(LabBoxBallTest, PeriodicRowAndCapacityChooseTheStep) {
    struct Case {
        const char* what;
        bool periodic;
        // The most balls the carrier holds at once. On the ring with capacity 1 the block in boxes
        // 8, 9 and 0 moves on by one box, to 9, 0 and 1.
        int capacity;
        const char* row;
        // The row one step later. With capacity 2 the carrier takes the balls of boxes 0 and 1,
        // passes box 2 because it is full, and drops its two balls in boxes 3 and 4, which gives
        // 0011100000. In the open, unbounded case the ball of box 0 lands in box 1, and those of
        // boxes 8 and 9 find no empty box before the end.
        const char* after;
    } cases[] = {
        // A block of three with a carrier of two moves two boxes.
        {"open row, capacity 2", false, 2, "1110000000", "0011100000"},
        // Closed into a ring, the block at the end comes round to the start.
        {"ring, unbounded", true, kUnboundedCapacity, "1000000011", "0111000000"},
        {"ring, capacity 1", true, 1, "1000000011", "1100000001"},
        // Open and unbounded, the same block runs out of the row.
        {"open row, unbounded", false, kUnboundedCapacity, "1000000011", "0100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lab lab;
        startRow(lab, c.row);
        (void)lab.setPeriodicRow(c.periodic);
        // Set after "Go" and before the first step, so this also shows that a running row takes
        // the new settings without being stopped.
        ASSERT_TRUE(lab.setCarrierCapacity(c.capacity).messages.empty());
        (void)lab.tick();
        EXPECT_EQ(cellsOf(lab), RowOf(c.after));
        EXPECT_TRUE(lab.controls().running);
    }
}

// Three balls in six boxes are exactly half, and the ring needs fewer than half. The tick
// therefore stops the run, leaves the cells and the step count as they were and makes "Go"
// available again.
TEST(LabBoxBallTest, ARingWithTooManyBallsStopsTheRunAndKeepsTheRow) {
    Lab lab;
    startRow(lab, "110100");
    (void)lab.setPeriodicRow(true);
    const Outcome outcome = lab.tick();
    EXPECT_EQ(outcome.stop, StopReason::RingRefused);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].caption, "Periodic row");
    EXPECT_NE(outcome.messages[0].text.find("fewer balls than half the boxes"), std::string::npos)
        << outcome.messages[0].text;
    EXPECT_EQ(cellsOf(lab), RowOf("110100"));
    EXPECT_FALSE(lab.controls().running);
    EXPECT_TRUE(lab.controls().goEnabled);
    EXPECT_EQ(lab.boxBallSteps(), 0);

    const BoxBallReadout readout = lab.boxBallReadout();
    // For such a ring there is no content to give, so the list is empty and contentProblem holds a
    // text instead.
    EXPECT_TRUE(readout.content.empty());
    EXPECT_FALSE(readout.contentProblem.empty());
}

TEST(LabBoxBallTest, CapacityBelowOneIsRefused) {
    Lab lab;
    ASSERT_TRUE(lab.setCarrierCapacity(3).messages.empty());
    // Zero is the value just below the least one allowed. After each refusal the capacity of 3 set
    // above must still be there.
    for (int capacity : {0, -2}) {
        const Outcome outcome = lab.setCarrierCapacity(capacity);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].caption, "Carrier capacity");
        EXPECT_EQ(lab.controls().carrierCapacity, 3);
    }
}

TEST(LabBoxBallTest, EnteredRowSetsTheCellsAndNAndShowsThemOnce) {
    struct Case {
        const char* text;
        // Run lengths alternate between balls and empty boxes and start with balls: 2,2,2,1,2
        // gives 11 00 11 0 11, nine boxes. A row that starts with an empty box has 0 as its first
        // length, so "0 1 3" is 0111.
        const char* cells;
    } cases[] = {
        {"110011", "110011"},          {"oo..o", "11001"}, {"runs:2,2,2,1,2", "110011011"},
        {"  2 2 2 1 2 ", "110011011"}, {"0 1 3", "0111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Lab lab;
        (void)lab.setBoxBallMode(true);
        LabTestAccess::model(lab).cells[700] = 1;  // beyond any of these rows
        const Outcome outcome = lab.enterRow(c.text);
        EXPECT_TRUE(outcome.messages.empty());
        const Row expected = RowOf(c.cells);
        EXPECT_EQ(cellsOf(lab), expected);
        EXPECT_EQ(lab.model().pointCount, int(expected.size()));
        // The pitch spreads the boxes over a width of 300; six boxes, for instance, are 50 apart.
        EXPECT_DOUBLE_EQ(lab.model().sitePitch, 300.0 / double(expected.size()));
        EXPECT_EQ(pointsInput(lab), std::to_string(expected.size()));
        EXPECT_TRUE(outcome.changedInputs.test(std::size_t(Input::PointCount)));
        // The ball planted above is gone: entering a row also empties cells past its end.
        EXPECT_EQ(lab.model().cells[700], 0);
        EXPECT_TRUE(lab.model().previewPending);
        EXPECT_TRUE(lab.controls().goEnabled);

        // "Go" was not pressed, so this tick only shows the row and leaves the Lab idle.
        const Outcome preview = lab.tick();
        EXPECT_TRUE(preview.ticked);
        EXPECT_FALSE(lab.controls().running);
        EXPECT_EQ(cellsOf(lab), expected) << "the preview does not step";
    }
}

TEST(LabBoxBallTest, ALongRowTakesNBeyondWhatPointsAccepts) {
    Lab lab;
    std::string row(1000, '0');
    row.append("1");  // an append: GCC 12 misreads operator+ on a temporary as out of bounds
    ASSERT_TRUE(lab.enterRow(row).messages.empty());
    EXPECT_EQ(lab.model().pointCount, 1001);
    EXPECT_EQ(pointsInput(lab), "1001");
    // The only ball is in the last box, so a row cut short would lose it.
    EXPECT_EQ(lab.model().cells[1000], 1);
}

// The texts refused are an empty and a blank one, a foreign letter, the two notations mixed, 1025
// characters, a missing run length and a zero length after the first. Each must give one message
// and leave cells, N and buttons alone.
TEST(LabBoxBallTest, TextThatIsNoRowChangesNothing) {
    const std::string tooLong(1025, '1');
    for (const std::string& text : {std::string(), std::string("   "), std::string("10a1"), std::string("1o"),
                                    tooLong, std::string("runs:2,,3"), std::string("3 0 2")}) {
        SCOPED_TRACE(text.substr(0, 20));
        Lab lab;
        (void)lab.setBoxBallMode(true);
        (void)lab.tick();
        const Row before = cellsOf(lab);
        const std::string points = pointsInput(lab);
        const bool goEnabled = lab.controls().goEnabled;
        const Outcome outcome = lab.enterRow(text);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].caption, "Enter row");
        EXPECT_EQ(cellsOf(lab), before);
        EXPECT_EQ(pointsInput(lab), points);
        EXPECT_FALSE(outcome.changedInputs.any());
        // The tick above used up the pending preview, so a true value here would mean that the
        // refused text had asked for a new one.
        EXPECT_FALSE(lab.model().previewPending);
        EXPECT_FALSE(lab.controls().running);
        EXPECT_EQ(lab.controls().goEnabled, goEnabled);
    }
}

// The block in boxes 0 and 1 moves on to 2 and 3, while the carrier takes up the last three balls
// with no box left to drop them in. Five balls become two, and the exit records the 3 lost with
// the content before and after.
TEST(LabBoxBallTest, ASolitonLeavingTheOpenRowChangesTheContentAndIsTold) {
    Lab lab;
    startRow(lab, "1100000111");
    EXPECT_EQ(lab.boxBallReadout().content, (std::vector<int>{2, 3}));
    (void)lab.tick();
    const BoxBallReadout readout = lab.boxBallReadout();
    EXPECT_EQ(cellsOf(lab), RowOf("0011000000"));
    EXPECT_EQ(readout.content, (std::vector<int>{2}));
    EXPECT_EQ(readout.balls, 2);
    ASSERT_TRUE(readout.hasExit);
    EXPECT_EQ(readout.lastExit.step, 1);
    EXPECT_EQ(readout.lastExit.balls, 3);
    EXPECT_EQ(readout.lastExit.before, (std::vector<int>{2, 3}));
    EXPECT_EQ(readout.lastExit.after, (std::vector<int>{2}));

    // The next step keeps the content, and "Go" forgets the exit.
    (void)lab.tick();
    // The second step loses nothing, so the exit told is still that of step 1.
    EXPECT_EQ(lab.boxBallReadout().lastExit.step, 1);
    (void)lab.go();
    EXPECT_FALSE(lab.boxBallReadout().hasExit);
    EXPECT_EQ(lab.boxBallReadout().loadStep, 0);
    EXPECT_TRUE(lab.boxBallReadout().carrierLoad.empty());
}

// The engine's own run of the ring of 1000 boxes with 300 balls: every tick
// steps as RingStep does and keeps the ball count and the content.
TEST(LabBoxBallTest, RingRunKeepsBallsAndContent) {
    std::mt19937 random(20240611);
    // 300 balls are fewer than half of 1000 boxes, as the ring requires.
    const Row start = rows::RandomRow(random, 1000, 300);
    const RingContent content = RingSolitonContent(start);
    ASSERT_TRUE(content.ok());

    Lab lab;
    startRow(lab, RowText(start));
    (void)lab.setPeriodicRow(true);
    (void)lab.liftStopTick();
    Row expected = start;
    for (int t = 1; t <= 2000; ++t) {
        (void)lab.tick();
        ASSERT_TRUE(RingStep(expected).ok());
        // Only every 250th row is compared, which makes eight checks in 2000 steps. Each row is
        // made from the one before, so a wrong step tends to carry on to the next check.
        if (t % 250 == 0) {
            ASSERT_EQ(cellsOf(lab), expected) << t;
            const BoxBallReadout readout = lab.boxBallReadout();
            EXPECT_EQ(readout.balls, 300);
            EXPECT_EQ(readout.content, content.lengths);
            EXPECT_EQ(readout.step, t);
        }
    }
    EXPECT_TRUE(lab.controls().running);
    EXPECT_FALSE(lab.boxBallReadout().hasExit);
}

}  // namespace
}  // namespace lattirune
