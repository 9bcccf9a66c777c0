#include "model/box_ball_solitons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "box_ball_rows.h"
#include "model/box_ball.h"
#include "model/box_ball_carrier.h"
#include "model/box_ball_row_text.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

using rows::Row;
using rows::RowOf;

// A ball run: its leftmost box and its length.
struct BallRun {
    int start;
    int length;
    bool operator==(const BallRun&) const = default;
};

std::vector<BallRun> ballRunsWithPlaces(const Row& row) {
    std::vector<BallRun> runs;
    for (int p = 0; p < int(row.size()); ++p) {
        if (row[p] == 0) continue;
        if (p > 0 && row[p - 1] != 0)
            ++runs.back().length;
        else
            runs.push_back({p, 1});
    }
    return runs;
}

// The row followed by enough empty boxes that `steps` steps lose no ball.
Row padded(const Row& row, int steps) {
    Row longer(row);
    longer.resize(row.size() + std::size_t(rows::BallCount(row) * steps) + 1, 0);
    return longer;
}

TEST(BoxBallSolitonTest, ContentOfOpenRows) {
    struct Case {
        std::string row;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"2,2,2,1,2", {1, 2, 3}},
        {"000", {}},
        {"1", {1}},
        {"0011", {2}},  // balls against the end: the row goes on empty beyond it
        {"111", {3}},
        {"10101", {1, 1, 1}},
        {"1110100", {1, 3}},
        {"1101", {1, 2}},
        {"11111000001", {1, 5}},
        {"111000110100000", {1, 2, 3}},
        {"10001", {1, 1}},
        {"1111111111", {10}},
    };
    for (const Case& c : cases) EXPECT_EQ(SolitonContent(RowOf(c.row)), c.lengths) << c.row;
}

TEST(BoxBallSolitonTest, ContentOfRingsCountsAcrossTheSeam) {
    struct Case {
        std::string ring;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"01100", {2}},
        {"10001", {2}},  // the last box and the first hold one soliton
        {"1000100", {1, 1}},
        {"1101000000", {1, 2}},
        {"0111000100001", {1, 1, 3}},  // the last ball pairs with the first box
        {"0000000", {}},
    };
    for (const Case& c : cases) {
        const RingContent content = RingSolitonContent(RowOf(c.ring));
        EXPECT_TRUE(content.ok()) << c.ring << ": " << content.refusal;
        EXPECT_EQ(content.lengths, c.lengths) << c.ring;
    }
}

TEST(BoxBallSolitonTest, RingContentIsRefusedWhereTheRingHasNoStep) {
    for (const std::string ring : {"0110", "1", "111000", "1111111111"}) {
        const RingContent content = RingSolitonContent(RowOf(ring));
        EXPECT_FALSE(content.ok()) << ring;
        EXPECT_NE(content.refusal.find("fewer balls than half the boxes"), std::string::npos);
        EXPECT_TRUE(content.lengths.empty());
    }
    EXPECT_EQ(RingSolitonContent(Row{}).refusal, "The ring has no boxes.");
}

// The example every account of the 10-elimination starts from: runs 2 2 2 1 2
// hold solitons of lengths 1, 2 and 3; one step later the balls lie in runs
// 2 2 1 2 3, and after enough steps the solitons have sorted themselves,
// shortest first, each with its own length as its run.
TEST(BoxBallSolitonTest, RunsTwoTwoTwoOneTwoHoldOneTwoThree) {
    const Row start = padded(RowOf("2 2 2 1 2"), 20);
    ASSERT_EQ(SolitonContent(start), (std::vector<int>{1, 2, 3}));

    Row row = start;
    ASSERT_EQ(CarrierStep(row).ballsCarriedOut, 0);
    EXPECT_EQ(BallRuns(row), (std::vector<int>{2, 2, 1, 2, 3}));
    EXPECT_EQ(SolitonContent(row), (std::vector<int>{1, 2, 3}));

    // The same step by the automaton's own rule.
    auto state = std::make_unique<ModelState>();
    state->pointCount = int(start.size());
    std::copy(start.begin(), start.end(), state->cells.data());
    BoxBallStep(*state);
    EXPECT_EQ(BallRuns(std::span(state->cells.data(), start.size())), (std::vector<int>{2, 2, 1, 2, 3}));

    for (int step = 1; step < 20; ++step) ASSERT_EQ(CarrierStep(row).ballsCarriedOut, 0);
    const std::vector<BallRun> solitons = ballRunsWithPlaces(row);
    ASSERT_EQ(solitons.size(), 3u);
    EXPECT_EQ(solitons[0].length, 1);
    EXPECT_EQ(solitons[1].length, 2);
    EXPECT_EQ(solitons[2].length, 3);
}

// Takahashi and Satsuma's two-soliton collision: a soliton of length k
// overtakes one of length l < k, both come out with their lengths, the
// faster 2l boxes ahead of where free motion would have taken it and the
// slower 2l boxes behind.
TEST(BoxBallSolitonTest, CollisionShiftsBothSolitonsByTwiceTheShorterLength) {
    struct Case {
        int longer;
        int shorter;
        int gap;  // empty boxes between them at the start, at least `longer`
    };
    const Case cases[] = {{2, 1, 2}, {3, 1, 3}, {3, 2, 4}, {4, 1, 10}, {5, 2, 5}, {5, 4, 5}, {6, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.longer) + " overtakes " + std::to_string(c.shorter));
        const int steps = 5 * (c.longer + c.gap + c.shorter);
        Row row = padded(
            RowOf(std::to_string(c.longer) + " " + std::to_string(c.gap) + " " + std::to_string(c.shorter)),
            steps);
        for (int step = 0; step < steps; ++step) ASSERT_EQ(CarrierStep(row).ballsCarriedOut, 0);

        const int shift = 2 * c.shorter;
        const std::vector<BallRun> expected = {
            {c.longer + c.gap + c.shorter * steps - shift, c.shorter},
            {c.longer * steps + shift, c.longer},
        };
        EXPECT_EQ(ballRunsWithPlaces(row), expected);
    }
}

}  // namespace
}  // namespace lattirune
