#include "model/packed_box_ball.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "box_ball_rows.h"
#include "model/box_ball.h"
#include "model/box_ball_carrier.h"
#include "model/box_ball_ring.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

using rows::Row;

// Capacities on both sides of the byte (8), of the word (64) and of two
// words (128) the packed step works in, and the unbounded carrier.
constexpr int kPackedCapacities[] = {1,  2,  3,   5,   7,   8,   9,   12,  63,
                                     64, 65, 100, 127, 128, 129, 200, 300, kUnboundedCapacity};

// Rows of runs of random lengths up to `longest`: long blocks keep the load
// far from 0 for many words, short ones near it.
Row RandomRuns(std::mt19937& random, std::size_t boxes, int longest, double ballShare) {
    Row row;
    std::bernoulli_distribution ball(ballShare);
    while (row.size() < boxes) {
        const std::size_t run = 1 + random() % std::size_t(longest);
        row.insert(row.end(), std::min(run, boxes - row.size()), ball(random) ? 1 : 0);
    }
    return row;
}

// Every kind of row the tests step: scattered balls and runs, dense and sparse.
Row RandomTestRow(std::mt19937& random, std::size_t boxes) {
    switch (random() % 3) {
        case 0:
            return rows::RandomRow(random, boxes, random() % (boxes + 1));
        case 1:
            return RandomRuns(random, boxes, 6, 0.5);
        default:
            return RandomRuns(random, boxes, 150, 0.3 + 0.4 * double(random() % 100) / 100.0);
    }
}

Row Unpacked(const PackedRow& packed) {
    Row row(packed.boxes, 9);
    UnpackRow(packed, row);
    return row;
}

TEST(PackedBoxBallTest, OpenRowStepIsTheCarrierStep) {
    std::mt19937 random(64);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t boxes = 1 + random() % kMaxRowLength;
        Row row = RandomTestRow(random, boxes);
        const int capacity = kPackedCapacities[random() % std::size(kPackedCapacities)];
        PackedRow packed = PackRow(row);
        ASSERT_EQ(Unpacked(packed), row);
        const int steps = 1 + int(random() % 4);
        int carriedOut = 0;
        for (int s = 0; s < steps; ++s) carriedOut += CarrierStep(row, capacity).ballsCarriedOut;
        const std::int64_t packedOut = PackedRowSteps(packed, capacity, steps);
        ASSERT_EQ(Unpacked(packed), row)
            << "trial " << trial << ", " << boxes << " boxes, capacity " << capacity;
        EXPECT_EQ(packedOut, carriedOut) << "trial " << trial;
        EXPECT_EQ(PackedBallCount(packed), std::size_t(rows::BallCount(row)));
    }
}

TEST(PackedBoxBallTest, UnboundedOpenRowIsTheBoxBallStep) {
    std::mt19937 random(1024);
    auto state = std::make_unique<ModelState>();
    for (int trial = 0; trial < 1000; ++trial) {
        const std::size_t boxes = 1 + random() % kSiteCapacity;
        const Row row = RandomTestRow(random, boxes);
        state->pointCount = int(boxes);
        std::copy(row.begin(), row.end(), state->cells.data());
        BoxBallStep(*state);
        PackedRow packed = PackRow(row);
        PackedRowSteps(packed, kUnboundedCapacity);
        ASSERT_EQ(Unpacked(packed), Row(state->cells.data(), state->cells.data() + boxes))
            << "trial " << trial;
    }
}

// Every row of up to 12 boxes, so that each short pattern meets each
// capacity that can fill on it.
TEST(PackedBoxBallTest, EveryShortRowAndRing) {
    for (std::size_t boxes = 1; boxes <= 12; ++boxes) {
        for (unsigned bits = 0; bits < (1u << boxes); ++bits) {
            const Row row = rows::RowOfBits(bits, boxes);
            for (const int capacity : {1, 2, 3, 4, 5, 7, 8, kUnboundedCapacity}) {
                Row stepped = row;
                const int out = CarrierStep(stepped, capacity).ballsCarriedOut;
                PackedRow packed = PackRow(row);
                ASSERT_EQ(PackedRowSteps(packed, capacity), out) << rows::BallCount(row);
                ASSERT_EQ(Unpacked(packed), stepped) << RowText(row) << " capacity " << capacity;

                Row ring = row;
                const RingCarrierStep ringStep = RingStep(ring, capacity);
                PackedRow packedRing = PackRow(row);
                ASSERT_EQ(PackedRingSteps(packedRing, capacity), ringStep.refusal) << RowText(row);
                ASSERT_EQ(Unpacked(packedRing), ring) << RowText(row) << " ring, capacity " << capacity;
            }
        }
    }
}

TEST(PackedBoxBallTest, RingStepIsTheCarrierRingStep) {
    std::mt19937 random(365);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t boxes = 2 + random() % (kMaxRowLength - 1);
        Row ring = RandomTestRow(random, boxes);
        // Thinned out at random places until the ring has a step.
        while (2 * std::size_t(rows::BallCount(ring)) >= boxes) ring[random() % boxes] = 0;
        const int capacity = kPackedCapacities[random() % std::size(kPackedCapacities)];
        PackedRow packed = PackRow(ring);
        const int steps = 1 + int(random() % 4);
        for (int s = 0; s < steps; ++s) ASSERT_TRUE(RingStep(ring, capacity).ok());
        ASSERT_EQ(PackedRingSteps(packed, capacity, steps), "");
        ASSERT_EQ(Unpacked(packed), ring)
            << "trial " << trial << ", " << boxes << " boxes, capacity " << capacity;
    }
}

TEST(PackedBoxBallTest, RefusedRingsStayAsTheyWere) {
    struct Case {
        Row ring;
        std::string refusal;
    };
    const Case cases[] = {
        {{}, "The ring has no boxes."},
        {rows::RowOf("1100"),
         "A ring step needs fewer balls than half the boxes; this ring has 2 balls in 4 boxes."},
        {rows::RowOf("1"),
         "A ring step needs fewer balls than half the boxes; this ring has 1 ball in 1 box."},
    };
    for (const Case& c : cases) {
        PackedRow packed = PackRow(c.ring);
        EXPECT_EQ(PackedRingSteps(packed, kUnboundedCapacity, 3), c.refusal);
        EXPECT_EQ(Unpacked(packed), c.ring);
        // The same sentence as the box-by-box step's.
        Row copy = c.ring;
        EXPECT_EQ(RingStep(copy).refusal, c.refusal);
    }
}

// Far beyond the laboratory's rows: a soliton of length k moves k boxes a
// step on the open row, min(k, m) with a carrier of capacity m, and round
// the ring to its start after ring length / speed steps.
TEST(PackedBoxBallTest, LongSolitonsTravelAtTheirSpeed) {
    struct Case {
        std::size_t boxes;
        std::size_t length;
        std::int64_t capacity;
        bool periodic;
        std::int64_t steps;
    };
    const Case cases[] = {
        {100'000, 1000, kUnboundedCapacity, false, 50},
        {100'000, 1000, 37, false, 50},
        {100'000, 1000, 5, false, 50},
        {100'000, 1000, 500, false, 50},
        {30'000, 777, kUnboundedCapacity, true, 100},
        {30'000, 777, 200, true, 100},
    };
    for (const Case& c : cases) {
        const std::size_t start = 1234;
        Row row(c.boxes, 0);
        std::fill_n(row.begin() + std::ptrdiff_t(start), c.length, std::uint8_t{1});
        PackedRow packed = PackRow(row);
        if (c.periodic)
            ASSERT_EQ(PackedRingSteps(packed, c.capacity, c.steps), "");
        else
            ASSERT_EQ(PackedRowSteps(packed, c.capacity, c.steps), 0);
        const std::size_t speed = std::min<std::size_t>(c.length, std::size_t(c.capacity));
        Row expected(c.boxes, 0);
        for (std::size_t i = 0; i < c.length; ++i)
            expected[(start + i + speed * std::size_t(c.steps)) % c.boxes] = 1;
        EXPECT_EQ(Unpacked(packed), expected) << c.boxes << " boxes, capacity " << c.capacity;
    }
}

}  // namespace
}  // namespace lattirune
