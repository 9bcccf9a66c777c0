/*
 * Checks one step of the box-ball automaton and the ball count on a ModelState. makeRow places
 * balls by box number and ballsOf lists them again, so rows are compared as lists of positions.
 * Rows worked by hand and a collision give fixed results, while random rows are compared with
 * referenceStep, a slow and literal form of the rule. Boxes from pointCount on are outside the
 * row.
 */
#include "model/box_ball.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "model/model_state.h"

namespace lattirune {
namespace {

std::unique_ptr<ModelState> makeRow(int pointCount, const std::vector<int>& balls) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = pointCount;
    for (int p : balls) state->cells[p] = 1;
    return state;
}

// The scan gives the balls in rising order, which referenceStep needs for its leftmost-first moves
// and the expected lists have to follow.
std::vector<int> ballsOf(const ModelState& state) {
    std::vector<int> balls;
    for (int p = 0; p < state.pointCount; ++p)
        if (state.cells[p] != 0) balls.push_back(p);
    return balls;
}

// The rule as stated: list the balls, then move each, leftmost first, by a
// fresh search from the box after it.
void referenceStep(ModelState& state) {
    // Listing the balls before any of them moves keeps a ball that has landed further right from
    // being moved twice in one step.
    const std::vector<int> balls = ballsOf(state);
    for (int p : balls) {
        state.cells[p] = 0;
        // When no box to the right is free the loop ends without placing the ball, which has then
        // left the row.
        for (int q = p + 1; q < state.pointCount; ++q) {
            if (state.cells[q] == 0) {
                state.cells[q] = 1;
                break;
            }
        }
    }
}

TEST(BoxBallStepTest, OneStepOfTypicalRows) {
    struct Row {
        const char* name;
        int pointCount;
        std::vector<int> before;
        std::vector<int> after;
    };
    // With balls 0, 1, 2 and 4, ball 0 goes to 3, ball 1 passes 2, 3 and 4 to reach 5, ball 2 goes
    // to 6 and ball 4 to 7.
    const Row rows[] = {
        {"pair and single (2 X 1)", 50, {1, 2, 8}, {3, 4, 9}},
        {"group of three", 10, {0, 1, 2}, {3, 4, 5}},
        {"ball in the last box leaves", 10, {9}, {}},
        {"full row empties", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"empty row stays empty", 10, {}, {}},
        {"group of three meets a single ball", 10, {0, 1, 2, 4}, {3, 5, 6, 7}},
        {"blocked group at the end leaves", 5, {2, 3, 4}, {}},
        {"one ball gets through, the end group leaves", 5, {0, 3, 4}, {1}},
        {"single box row", 1, {0}, {}},
        {"gaps kept", 12, {0, 5, 10}, {1, 6, 11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto state = makeRow(row.pointCount, row.before);
        BoxBallStep(*state);
        EXPECT_EQ(ballsOf(*state), row.after);
    }
}

TEST(BoxBallStepTest, PairOvertakesTheSingleBall) {
    auto state = makeRow(50, {1, 2, 8});
    // Free motion over seven steps would put the pair at 15 and 16 and the single ball at 15. The
    // collision leaves the pair two boxes ahead of that and the single ball two behind.
    const std::vector<std::vector<int>> expected = {
        {3, 4, 9},
        {5, 6, 10},
        {7, 8, 11},
        {9, 10, 12},
        // The pair reaches the single ball and comes out ahead of it.
        {11, 13, 14},
        {12, 15, 16},
        {13, 17, 18},
    };
    for (std::size_t t = 0; t < expected.size(); ++t) {
        BoxBallStep(*state);
        EXPECT_EQ(ballsOf(*state), expected[t]) << "after step " << t + 1;
    }
}

TEST(BoxBallStepTest, MatchesTheRuleOnRandomRows) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + int(random() % 120);
        const int density = int(random() % 101);
        auto fast = makeRow(n, {});
        for (int p = 0; p < n; ++p) fast->cells[p] = int(random() % 100) < density ? 1 : 0;
        auto slow = std::make_unique<ModelState>(*fast);
        // Both states carry on from their own last result, so the steps after a first difference
        // would say nothing new and the assertion stops there.
        for (int step = 0; step < 5; ++step) {
            BoxBallStep(*fast);
            referenceStep(*slow);
            ASSERT_EQ(ballsOf(*fast), ballsOf(*slow))
                << "trial " << trial << ", N = " << n << ", step " << step + 1;
        }
    }
}

TEST(BoxBallStepTest, TouchesNeitherTickCountNorBoxesBeyondTheRow) {
    // Ball 7 moves to 8, and ball 9 leaves from the last box. A step that ran past pointCount
    // would also move the balls in boxes 10 and 11.
    auto state = makeRow(10, {7, 9});
    state->cells[10] = 1;
    state->cells[11] = 1;
    state->tickCount = 42;
    state->stepsPerTick = 5;  // one step whatever the speed
    BoxBallStep(*state);
    EXPECT_EQ(ballsOf(*state), std::vector<int>{8});
    EXPECT_EQ(state->cells[10], 1);
    EXPECT_EQ(state->cells[11], 1);
    EXPECT_EQ(state->tickCount, 42);
}

TEST(CountBallsTest, CountsOccupiedBoxesOfTheRowOnly) {
    auto state = makeRow(50, {0, 1, 2, 8, 49});
    state->cells[50] = 1;
    EXPECT_EQ(countBalls(*state), 5);
    // Box 8 is now the first one outside the row, so its ball no longer counts although the cells
    // are unchanged.
    state->pointCount = 8;
    EXPECT_EQ(countBalls(*state), 3);
    EXPECT_EQ(countBalls(*makeRow(30, {})), 0);
}

}  // namespace
}  // namespace lattirune
