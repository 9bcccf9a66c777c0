#include "model/box_ball_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "box_ball_rows.h"
#include "model/box_ball_carrier.h"
#include "model/box_ball_row_text.h"
#include "model/box_ball_solitons.h"

namespace lattirune {
namespace {

using rows::kCapacities;
using rows::Row;
using rows::RowOf;

// A ring of random size 1 ... maxBoxes with fewer balls than half its boxes.
Row randomRing(std::mt19937& random, std::size_t maxBoxes) {
    const std::size_t boxes = 1 + random() % maxBoxes;
    return rows::RandomRow(random, boxes, random() % ((boxes + 1) / 2));
}

// The ring step as Yura and Tokihiro define it: copy every ball, move the
// copies one at a time in any order, each to the nearest box on its right
// (round the ring) that holds neither a ball nor a copy already moved, then
// take the balls away.
Row copyRuleStep(const Row& ring, std::mt19937& random) {
    const std::size_t n = ring.size();
    std::vector<std::size_t> balls;
    for (std::size_t p = 0; p < n; ++p)
        if (ring[p] != 0) balls.push_back(p);
    std::shuffle(balls.begin(), balls.end(), random);
    Row taken = ring;
    Row copies(n, 0);
    for (const std::size_t p : balls) {
        std::size_t q = (p + 1) % n;
        while (taken[q] != 0) q = (q + 1) % n;
        taken[q] = 1;
        copies[q] = 1;
    }
    return copies;
}

TEST(BoxBallRingTest, StepsOfSmallRings) {
    struct Case {
        std::string before;
        int capacity;
        std::string after;
    };
    const Case cases[] = {
        {"1110000000", kUnboundedCapacity, "0001110000"},
        {"1000000011", kUnboundedCapacity, "0111000000"},  // a soliton across the seam
        {"0000001110", kUnboundedCapacity, "1100000001"},  // and one moving onto it
        {"1110000000", 2, "0011100000"},
        {"1110000000", 1, "0111000000"},
        {"1101000000", kUnboundedCapacity, "0010110000"},
        {"001", kUnboundedCapacity, "100"},
        {"0000000", kUnboundedCapacity, "0000000"},
        {"0", 1, "0"},
    };
    for (const Case& c : cases) {
        Row ring = RowOf(c.before);
        const RingCarrierStep step = RingStep(ring, c.capacity);
        EXPECT_TRUE(step.ok()) << step.refusal;
        EXPECT_EQ(RowText(ring), c.after) << c.before << " with capacity " << c.capacity;
    }
}

TEST(BoxBallRingTest, UnboundedCarrierMovesTheBallsAsTheCopyRuleDoes) {
    std::mt19937 random(31);
    for (int trial = 0; trial < 1000; ++trial) {
        Row ring = randomRing(random, 120);
        // Two orders of the copies: the rule promises the same ring for any.
        const Row expected = copyRuleStep(ring, random);
        ASSERT_EQ(copyRuleStep(ring, random), expected);
        const Row before = ring;
        ASSERT_TRUE(RingStep(ring).ok());
        ASSERT_EQ(ring, expected) << RowText(before);
    }
}

// No box of the ring is special: where it is cut open for storage must not
// change the step, whatever the carrier's capacity. And the steps of any two
// capacities commute.
TEST(BoxBallRingTest, StepDoesNotDependOnWhereTheRingIsCut) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 400; ++trial) {
        const Row ring = randomRing(random, 90);
        const std::size_t shift = random() % ring.size();
        for (const int capacity : kCapacities) {
            Row stepped = ring;
            Row turnedThenStepped = rows::Rotated(ring, shift);
            RingStep(stepped, capacity);
            RingStep(turnedThenStepped, capacity);
            ASSERT_EQ(turnedThenStepped, rows::Rotated(stepped, shift))
                << RowText(ring) << " turned by " << shift << ", capacity " << capacity;

            const int other = kCapacities[random() % std::size(kCapacities)];
            Row oneThenOther = ring;
            Row otherThenOne = ring;
            RingStep(oneThenOther, capacity);
            RingStep(oneThenOther, other);
            RingStep(otherThenOne, other);
            RingStep(otherThenOne, capacity);
            ASSERT_EQ(oneThenOther, otherThenOne)
                << RowText(ring) << ", capacities " << capacity << " and " << other;
        }
    }
}

// Box by box, the recorded loads are those of a carrier that goes round the
// whole ring, the first box included, by the carrier's rule, and comes back
// to where it started.
TEST(BoxBallRingTest, RecordedLoadsCloseRoundTheRing) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        const Row before = randomRing(random, 80);
        const std::size_t n = before.size();
        const int balls = rows::BallCount(before);
        for (const int capacity : kCapacities) {
            Row after = before;
            std::vector<int> loads(n, -1);
            const RingCarrierStep step = RingStep(after, capacity, loads);
            ASSERT_TRUE(step.ok());
            ASSERT_LT(step.startBox, n);
            EXPECT_EQ(loads[(step.startBox + n - 1) % n], 0);
            for (std::size_t i = 0; i < n; ++i) {
                const int load = loads[(i + n - 1) % n];
                const bool pickUp = before[i] != 0 && load < capacity;
                const bool drop = before[i] == 0 && load > 0;
                ASSERT_EQ(after[i], (before[i] != 0 && !pickUp) || drop ? 1 : 0) << "box " << i;
                ASSERT_EQ(loads[i], load + (pickUp ? 1 : 0) - (drop ? 1 : 0)) << "box " << i;
                ASSERT_LE(loads[i], std::min(capacity, balls));
            }
        }
    }
}

TEST(BoxBallRingTest, KeepsBallsAndContentOverLongRuns) {
    struct Case {
        std::size_t boxes;
        std::size_t balls;
        int capacity;
        int steps;
    };
    const Case cases[] = {
        {7, 3, kUnboundedCapacity, 3000},
        {10, 4, 1, 3000},
        {31, 15, kUnboundedCapacity, 3000},
        {31, 15, 2, 3000},
        {64, 20, 3, 3000},
        {100, 49, kUnboundedCapacity, 3000},
        {100, 30, 5, 3000},
        {257, 100, kUnboundedCapacity, 2000},
        {257, 128, 4, 2000},
    };
    std::mt19937 random(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balls) + " balls on " + std::to_string(c.boxes) + " boxes, capacity " +
                     std::to_string(c.capacity));
        Row ring = rows::RandomRow(random, c.boxes, c.balls);
        const std::vector<int> content = RingSolitonContent(ring).lengths;
        ASSERT_EQ(std::accumulate(content.begin(), content.end(), 0), int(c.balls));
        for (int step = 1; step <= c.steps; ++step) {
            ASSERT_TRUE(RingStep(ring, c.capacity).ok());
            ASSERT_EQ(rows::BallCount(ring), int(c.balls)) << "step " << step;
            ASSERT_EQ(RingSolitonContent(ring).lengths, content) << "step " << step;
        }
    }
}

// The ring of the benchmark, over a shorter run.
TEST(BoxBallRingTest, ThousandBoxesWithThreeHundredBallsKeepTheirContent) {
    std::mt19937 random(2000);
    Row ring = rows::RandomRow(random, 1000, 300);
    const std::vector<int> content = RingSolitonContent(ring).lengths;
    ASSERT_EQ(std::accumulate(content.begin(), content.end(), 0), 300);
    for (int step = 1; step <= 2000; ++step) {
        ASSERT_TRUE(RingStep(ring).ok());
        ASSERT_EQ(rows::BallCount(ring), 300) << "step " << step;
        ASSERT_EQ(RingSolitonContent(ring).lengths, content) << "step " << step;
    }
}

TEST(BoxBallRingTest, RefusesAndChangesNothing) {
    struct Case {
        std::string ring;
        int capacity;
        std::size_t loadEntries;
        std::string refusal;
    };
    const Case cases[] = {
        {"0110", kUnboundedCapacity, 0,
         "A ring step needs fewer balls than half the boxes; this ring has 2 balls in 4 boxes."},
        {"1", kUnboundedCapacity, 1,
         "A ring step needs fewer balls than half the boxes; this ring has 1 ball in 1 box."},
        {"1110111", 3, 0,
         "A ring step needs fewer balls than half the boxes; this ring has 6 balls in 7 boxes."},
        {"", kUnboundedCapacity, 0, "The ring has no boxes."},
        {"01000", 0, 0, "The carrier capacity must be at least 1, not 0."},
        {"01000", 2, 4, "The carrier's load record has 4 entries for 5 boxes."},
    };
    for (const Case& c : cases) {
        Row ring(c.ring.begin(), c.ring.end());
        for (std::uint8_t& cell : ring) cell = cell == '1' ? 1 : 0;
        const Row before = ring;
        std::vector<int> loads(c.loadEntries, -1);
        const RingCarrierStep step = RingStep(ring, c.capacity, loads);
        EXPECT_FALSE(step.ok());
        EXPECT_EQ(step.refusal, c.refusal);
        EXPECT_EQ(ring, before);
        EXPECT_EQ(loads, std::vector<int>(c.loadEntries, -1));
    }
}

}  // namespace
}  // namespace lattirune
