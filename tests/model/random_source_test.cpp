/*
 * Pins down the sequence of a default-constructed RandomSource through its first draws, its state
 * and its range; each test builds its own source, because draw() advances the state.
 */
#include "model/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace lattirune {
namespace {

TEST(RandomSourceTest, FirstDrawsOfAFreshSource) {
    RandomSource source;
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(source.draw());
    EXPECT_EQ(draws, (std::vector<int>{346, 130, 10982, 1090, 11656, 7117}));
}

TEST(RandomSourceTest, StateAdvancesModulo2To32) {
    RandomSource source;
    EXPECT_EQ(source.state(), 1u);
    source.draw();
    // One step from state 1: 1 * 22695477 + 1.
    EXPECT_EQ(source.state(), 22695478u);
    source.draw();
    // 22695478 * 22695477 + 1 reduced modulo 2^32.
    EXPECT_EQ(source.state(), static_cast<std::uint32_t>(22695478ull * 22695477ull + 1ull));
}

TEST(RandomSourceTest, DrawsStayWithin15Bits) {
    RandomSource source;
    int lowest = 32767;
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int value = source.draw();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // The range alone would also hold for a constant source, so the draws must come close to both
    // ends.
    EXPECT_LT(lowest, 10);
    EXPECT_GT(highest, 32757);
}

}  // namespace
}  // namespace lattirune
