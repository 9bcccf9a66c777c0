/*
 * Tests CarrierStep, which sweeps a carrier over a row from left to right, picking up a ball where
 * there is room and dropping one into an empty box. The unbounded carrier is compared with
 * BoxBallStep as an independent reference, and bounded ones are checked by worked rows, soliton
 * speeds and conserved quantities. Balls still on the carrier at the right end leave the row and
 * are reported, so the conservation tests pad their rows with empty boxes. Random rows come from
 * fixed seeds, so a failing trial can be repeated.
 */
#include "model/box_ball_carrier.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "box_ball_rows.h"
#include "model/box_ball.h"
#include "model/box_ball_solitons.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

using rows::kCapacities;
using rows::Row;
using rows::RowOf;

TEST(BoxBallCarrierTest, UnboundedCarrierIsTheBoxBallStep) {
    std::mt19937 random(2025);
    auto state = std::make_unique<ModelState>();
    for (int trial = 0; trial < 500; ++trial) {
        const std::size_t boxes = 1 + random() % 200;
        Row row = rows::RandomRow(random, boxes, random() % (boxes + 1));
        state->pointCount = int(boxes);
        std::copy(row.begin(), row.end(), state->cells.data());
        // The row and the model each advance from their own previous result and are never
        // synchronised again, so the ASSERT stops at the first step where they part.
        for (int step = 0; step < 4; ++step) {
            const int ballsBefore = rows::BallCount(row);
            const RowCarrierStep result = CarrierStep(row);
            BoxBallStep(*state);
            ASSERT_EQ(row, Row(state->cells.data(), state->cells.data() + boxes))
                << "trial " << trial << ", step " << step;
            // Balls may leave this unpadded row, so the count holds only with those carried out
            // added back.
            EXPECT_EQ(rows::BallCount(row) + result.ballsCarriedOut, ballsBefore);
        }
    }
}

TEST(BoxBallCarrierTest, RecordsTheLoadAfterEachBox) {
    Row row = RowOf("110011011");
    // A load is never negative, so a -1 left in the record would reveal a box that was not
    // written.
    std::vector<int> loads(row.size(), -1);
    // The carrier climbs to 2, empties over boxes 2 and 3, climbs to 2 again, drops one in box 6
    // and ends with 3. Of the 6 balls, 3 stay in the row and 3 are carried out.
    const RowCarrierStep result = CarrierStep(row, kUnboundedCapacity, loads);
    EXPECT_EQ(row, RowOf("001100100"));
    EXPECT_EQ(loads, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(result.ballsCarriedOut, 3);

    row = RowOf("110011011");
    // The full carrier passes the last ball by.
    EXPECT_EQ(CarrierStep(row, 2, loads).ballsCarriedOut, 2);
    EXPECT_EQ(row, RowOf("001100101"));
    EXPECT_EQ(loads, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 2, 2}));
}

// A lone soliton of length k moves min(k, m) boxes per step.
TEST(BoxBallCarrierTest, CapacityLimitsTheSpeedOfASoliton) {
    for (const int length : {1, 2, 3, 5, 8}) {
        for (const int capacity : kCapacities) {
            // With length 5 and capacity 3 the carrier fills on the first three balls, passes the
            // other two and drops three just behind them, so the block shifts by 3. Even the
            // fastest case ends before box 4 + 3 * 8 + 8 = 36, well inside the 80 boxes.
            const int speed = std::min(length, capacity);
            Row row(80, 0);
            std::fill_n(row.begin() + 4, length, 1);
            for (int step = 1; step <= 3; ++step) {
                CarrierStep(row, capacity);
                Row expected(80, 0);
                std::fill_n(expected.begin() + 4 + step * speed, length, 1);
                ASSERT_EQ(row, expected)
                    << "length " << length << ", capacity " << capacity << ", step " << step;
            }
        }
    }
}

// Each capacity gives its own time evolution; all of them keep the balls
// and the soliton content as long as no ball is carried off the row, and
// any two of them commute.
TEST(BoxBallCarrierTest, EveryCapacityKeepsTheContentAndTheyCommute) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 200; ++trial) {
        const std::size_t filled = 1 + random() % 40;
        Row row = rows::RandomRow(random, filled, random() % (filled + 1));
        const int balls = rows::BallCount(row);
        // Room for every ball to travel `balls` boxes per step.
        row.resize(filled + std::size_t(balls) * 12 + 1, 0);
        // Taken after the padding, as the reference for every capacity. With 10 filled boxes and 4
        // balls the row has 10 + 48 + 1 = 59 boxes, twice the travel that six steps can need.
        const std::vector<int> content = SolitonContent(row);
        for (const int capacity : kCapacities) {
            Row evolved = row;
            for (int step = 0; step < 6; ++step) {
                ASSERT_EQ(CarrierStep(evolved, capacity).ballsCarriedOut, 0);
                ASSERT_EQ(rows::BallCount(evolved), balls);
                ASSERT_EQ(SolitonContent(evolved), content) << "capacity " << capacity << ", step " << step;
            }
            // The partner may turn out to be the same capacity, which makes that comparison
            // trivial; the many trials cover the mixed pairs.
            const int other = kCapacities[random() % std::size(kCapacities)];
            Row oneThenOther = row;
            Row otherThenOne = row;
            CarrierStep(oneThenOther, capacity);
            CarrierStep(oneThenOther, other);
            CarrierStep(otherThenOne, other);
            CarrierStep(otherThenOne, capacity);
            EXPECT_EQ(oneThenOther, otherThenOne) << "capacities " << capacity << " and " << other;
        }
    }
}

TEST(BoxBallCarrierTest, RefusesBadArgumentsAndChangesNothing) {
    struct Case {
        int capacity;
        std::size_t loadEntries;
        std::string refusal;
    };
    // The -3 row has a record of the right size, so only its capacity can be refused. Records of 8
    // and 10 entries lie on either side of the 9 boxes: the size must match exactly, and a longer
    // one is refused too.
    const Case cases[] = {
        {0, 0, "The carrier capacity must be at least 1, not 0."},
        {-3, 9, "The carrier capacity must be at least 1, not -3."},
        {2, 8, "The carrier's load record has 8 entries for 9 boxes."},
        {kUnboundedCapacity, 10, "The carrier's load record has 10 entries for 9 boxes."},
    };
    for (const Case& c : cases) {
        Row row = RowOf("110011011");
        std::vector<int> loads(c.loadEntries, -1);
        const RowCarrierStep result = CarrierStep(row, c.capacity, loads);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_FALSE(result.ok());
        // Both the row and the -1 entries must survive, so the arguments have to be checked before
        // the first box is touched.
        EXPECT_EQ(row, RowOf("110011011"));
        EXPECT_EQ(loads, std::vector<int>(c.loadEntries, -1));
    }
}

}  // namespace
}  // namespace lattirune
