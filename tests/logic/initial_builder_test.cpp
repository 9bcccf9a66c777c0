/*
 * Checks the tools that build a starting profile: level shapes, noise, stick sets and ring
 * smoothing. Sticks are lists of sites and heights in the state, and reach the profile only when
 * they are added or placed. Most tools work on the first pointCount sites, so the tests fill the
 * whole profile with a marker value and look for it beyond the ring. Expected random results come
 * from a source in its starting state, so the number and order of draws are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "initial/builder.h"
#include "model/random_source.h"
#include "model/smoothing.h"

namespace lattirune {
namespace {

// The first draws of the program's random source.
constexpr int kFirstDraws[] = {346, 130, 10982, 1090, 11656, 7117};

// Gives the draw that follows six others, which is what a state's source must return next if a
// tool took exactly six.
int seventhDraw() {
    RandomSource source;
    for (int i = 0; i < 6; ++i) source.draw();
    return source.draw();
}

class BuilderTest : public ::testing::Test {
protected:
    // Marks every place of the profile so that writes show up.
    void fillProfile(double value) {
        for (double& y : state.profile) y = value;
    }

    ModelState state;
};

// The split falls at 31 / 2 = 15, so the first level covers sites 0 to 14 and the second, one site
// longer, covers 15 to 30.
TEST_F(BuilderTest, ShapesCoverTheRingOnly) {
    state.pointCount = 31;
    state.constLevel = 0.25;
    state.stepLevel = 0.75;
    fillProfile(9.0);

    StepProfile(state);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(state.profile[i], 0.25) << "site " << i;
    for (int i = 15; i < 31; ++i) EXPECT_EQ(state.profile[i], 0.75) << "site " << i;
    EXPECT_EQ(state.profile[31], 9.0);

    ConstantProfile(state);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(state.profile[i], 0.25);

    ClearProfile(state);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(state.profile[i], 0.0);
    EXPECT_EQ(state.profile[31], 9.0);
}

// Here 1 / 2 is 0, so the first part is empty.
TEST_F(BuilderTest, StepOnASingleSiteTakesTheSecondLevel) {
    state.pointCount = 1;
    state.constLevel = 0.5;
    state.stepLevel = 2.0;
    StepProfile(state);
    EXPECT_EQ(state.profile[0], 2.0);
}

// Site i gets the first level plus i / N of the difference, so with N = 4 the last site holds 3/4
// and the second level itself is not reached.
TEST_F(BuilderTest, RampStopsOneStepShortOfTheEnd) {
    state.pointCount = 4;
    state.constLevel = 0.0;
    state.stepLevel = 1.0;
    RampProfile(state);
    EXPECT_EQ(state.profile[0], 0.0);
    EXPECT_EQ(state.profile[1], 0.25);
    EXPECT_EQ(state.profile[2], 0.5);
    EXPECT_EQ(state.profile[3], 0.75);
}

TEST_F(BuilderTest, NoiseDisturbsTheFirstSitesAndResetsTheCount) {
    state.randomCount = 3;
    state.randomAmplitude = 50.0;
    state.tickCount = 77;
    fillProfile(1.0);

    AddNoise(state);

    EXPECT_EQ(state.tickCount, 0);
    for (int i = 0; i < 3; ++i) {
        // The amplitude is a percentage and a draw is scaled by 32768: the first site gains 346 *
        // 0.5 / 32768 = 0.005279541015625. Dividing by a power of two keeps this exact, which
        // allows EXPECT_EQ.
        EXPECT_EQ(state.profile[i], 1.0 + kFirstDraws[i] * 0.5 / 32768.0) << "site " << i;
    }
    EXPECT_EQ(state.profile[3], 1.0);
    EXPECT_EQ(state.profile[0], 1.005279541015625);
}

TEST_F(BuilderTest, NoiseWithoutSitesChangesNoValue) {
    state.randomCount = 0;
    state.tickCount = 5;
    fillProfile(0.5);
    AddNoise(state);
    EXPECT_EQ(state.tickCount, 0);
    for (double y : state.profile) ASSERT_EQ(y, 0.5);
    EXPECT_EQ(state.random.draw(), kFirstDraws[0]) << "no draw may be taken";
}

TEST_F(BuilderTest, NoiseStopsAtTheEndOfTheProfile) {
    state.randomCount = 5000;
    state.randomAmplitude = 100.0;
    AddNoise(state);
    for (int i = 0; i < kSiteCapacity; ++i) ASSERT_GE(state.profile[i], 0.0);
    EXPECT_GT(state.profile[kSiteCapacity - 1], 0.0);

    // One draw per place of the profile, no more.
    RandomSource fresh;
    for (int i = 0; i < kSiteCapacity; ++i) fresh.draw();
    EXPECT_EQ(state.random.draw(), fresh.draw());
}

TEST_F(BuilderTest, StickSetAddsOrPlacesAndSkipsAbsentAndFarSites) {
    // Site 5 is listed twice to tell adding from placing: adding gives 1 + 1 - 0.3 = 1.7, placing
    // leaves the later -0.3. Negative sites and 2000 are skipped, while 25 is past the ring of 20
    // but still inside the profile.
    const std::int16_t sites[kStickCount] = {5, 5, -1, 25, 2000, -7};
    const std::int32_t heights[kStickCount] = {100, -30, 400, 50, 70, 90};
    std::copy_n(sites, kStickCount, state.stickSite);
    std::copy_n(heights, kStickCount, state.stickHeight);
    state.pointCount = 20;
    fillProfile(1.0);

    AddStickSet(state);
    EXPECT_DOUBLE_EQ(state.profile[5], 1.0 + 1.0 - 0.3);
    EXPECT_EQ(state.profile[25], 1.5) << "a site past the ring lands beyond it";
    int changed = 0;
    for (double y : state.profile) changed += y != 1.0;
    EXPECT_EQ(changed, 2);

    fillProfile(1.0);
    PlaceStickSet(state);
    EXPECT_EQ(state.profile[5], -0.3) << "the later stick on a site replaces the earlier";
    EXPECT_EQ(state.profile[25], 0.5);
}

TEST_F(BuilderTest, RandomSticksRightAfterStart) {
    struct Row {
        int m;
        std::array<std::int16_t, kStickCount> sites;
        std::array<std::int32_t, kStickCount> heights;
    };
    // The sites are the first draws mod 30: 346 gives 16, 130 gives 10 and 10982 gives 2. Button m
    // keeps the first m sticks and marks the others absent with site -1 and height 0.
    const Row rows[] = {
        {1, {16, -1, -1, -1, -1, -1}, {225, 0, 0, 0, 0, 0}},
        {2, {16, 10, -1, -1, -1, -1}, {225, 200, 0, 0, 0, 0}},
        {3, {16, 10, 2, -1, -1, -1}, {225, 200, 150, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        ModelState fresh;
        fresh.pointCount = 20;  // the sites are drawn mod 30 whatever N is
        fresh.profile[16] = 3.0;
        RandomSticks(fresh, row.m);
        for (int k = 0; k < kStickCount; ++k) {
            EXPECT_EQ(fresh.stickSite[k], row.sites[k]) << "button " << row.m << ", stick " << k;
            EXPECT_EQ(fresh.stickHeight[k], row.heights[k]) << "button " << row.m << ", stick " << k;
        }
        EXPECT_EQ(fresh.profile[16], 3.0) << "the profile is not touched";
        // All six draws are taken whatever the button.
        EXPECT_EQ(fresh.random.draw(), seventhDraw()) << "button " << row.m;
    }
}

TEST_F(BuilderTest, ShrinkAndGrowTruncate) {
    struct Row {
        std::int32_t before, shrunk, grownBack;
    };
    // The rows fit a factor of 1.3 with the fraction cut off toward zero: 225 / 1.3 is 173.08,
    // stored as 173, and 173 * 1.3 is 224.9, stored as 224. So "<" followed by ">" need not
    // restore a height, though 13 does come back.
    const Row rows[] = {
        {225, 173, 224}, {2, 1, 1}, {-225, -173, -224}, {13, 10, 13}, {1, 0, 0}, {0, 0, 0},
    };
    for (const Row& row : rows) {
        state.stickHeight[0] = row.before;
        ShrinkHeights(state);
        EXPECT_EQ(state.stickHeight[0], row.shrunk) << "\"<\" on " << row.before;
        GrowHeights(state);
        EXPECT_EQ(state.stickHeight[0], row.grownBack) << "\">\" after \"<\" on " << row.before;
    }
}

// Shrinking changes the height alone; it is NormaliseStickSet that then sets the site to -1. The
// height 1 stays in the list, and AddStickSet passes the stick over because of its site.
TEST_F(BuilderTest, ShrinkingBelowTwoMakesTheStickAbsent) {
    state.stickSite[0] = 12;
    state.stickHeight[0] = 2;
    ShrinkHeights(state);
    NormaliseStickSet(state);
    EXPECT_EQ(state.stickHeight[0], 1);
    EXPECT_EQ(state.stickSite[0], -1);

    state.pointCount = 30;
    fillProfile(0.0);
    AddStickSet(state);
    for (double y : state.profile) ASSERT_EQ(y, 0.0);
}

TEST_F(BuilderTest, HeightsSaturateInsteadOfWrapping) {
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    state.stickHeight[0] = highest;
    // The negative limit is one further from zero than the positive one, so -highest still has one
    // step to go before it stops at lowest.
    state.stickHeight[1] = -highest;
    GrowHeights(state);
    EXPECT_EQ(state.stickHeight[0], highest);
    EXPECT_EQ(state.stickHeight[1], lowest);
}

TEST_F(BuilderTest, NegateTwiceRestores) {
    const std::int32_t heights[kStickCount] = {225, -200, 0, 1, 50, 26};
    std::copy_n(heights, kStickCount, state.stickHeight);
    NegateHeights(state);
    EXPECT_EQ(state.stickHeight[0], -225);
    EXPECT_EQ(state.stickHeight[1], 200);
    NegateHeights(state);
    for (int k = 0; k < kStickCount; ++k) EXPECT_EQ(state.stickHeight[k], heights[k]);
}

// The test is on the size of the height, not its sign: -1 is dropped and -2 kept. The lowest
// 32-bit value is included because its absolute value does not fit in 32 bits, yet it must count
// as a tall stick.
TEST_F(BuilderTest, NormalisingDropsSticksBelowTwo) {
    const std::int32_t heights[kStickCount] = {-1, 0, 1, 2, -2, std::numeric_limits<std::int32_t>::min()};
    std::copy_n(heights, kStickCount, state.stickHeight);
    for (auto& site : state.stickSite) site = 4;
    NormaliseStickSet(state);
    const std::int16_t expected[kStickCount] = {-1, -1, -1, 4, 4, 4};
    for (int k = 0; k < kStickCount; ++k) EXPECT_EQ(state.stickSite[k], expected[k]) << "stick " << k;
}

// Each site becomes the sum of itself and its two neighbours times the factor, taken from the
// values before smoothing. The 3.0 at site 0 therefore reaches sites 4, 0 and 1 equally, and the
// 7.0 at place 5 must not leak in.
TEST_F(BuilderTest, SmoothingAveragesOverTheRing) {
    state.pointCount = 5;
    fillProfile(7.0);
    for (int i = 0; i < 5; ++i) state.profile[i] = 0.0;
    state.profile[0] = 3.0;

    SmoothRing(state, kBuilderSmoothingFactor);

    const double third = 3.0 * 0.3333333;
    EXPECT_EQ(state.profile[4], third) << "site 0 reaches round the ring";
    EXPECT_EQ(state.profile[0], third);
    EXPECT_EQ(state.profile[1], third);
    EXPECT_EQ(state.profile[2], 0.0);
    EXPECT_EQ(state.profile[3], 0.0);
    EXPECT_EQ(state.profile[5], 7.0);
}

// Three equal values times 0.3333333 give 0.9999999, so each pass loses a little of the level.
// With N = 1 the site is its own neighbour on both sides and the same sum results.
TEST_F(BuilderTest, SmoothingKeepsSevenNinesOfAConstant) {
    for (int n : {1, 30}) {
        state.pointCount = n;
        fillProfile(1.0);
        SmoothRing(state, kBuilderSmoothingFactor);
        for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(state.profile[i], 0.9999999) << "N " << n;
    }
}

TEST_F(BuilderTest, PlacedSetRightAfterStart) {
    state.pointCount = 30;
    state.smallCMode = true;
    state.tickCount = 12;
    fillProfile(4.0);

    RandomPlacedSet(state);

    // Draws mod 30 repeat here: sticks 0 and 4 share site 16, and sticks 1 and 3 share site 10.
    // The sticks are placed and not added, so the profile shows the later heights, 0.5 and 1.0,
    // although the list keeps all six.
    const std::int16_t sites[kStickCount] = {16, 10, 2, 10, 16, 7};
    const std::int32_t heights[kStickCount] = {225, 150, 200, 100, 50, 26};
    for (int k = 0; k < kStickCount; ++k) {
        EXPECT_EQ(state.stickSite[k], sites[k]) << "stick " << k;
        EXPECT_EQ(state.stickHeight[k], heights[k]) << "stick " << k;
    }
    EXPECT_EQ(state.tickCount, 0);
    EXPECT_FALSE(state.smallCMode);
    EXPECT_TRUE(state.previewPending);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(state.siteAvailable[i], 1) << "site " << i;
        const double expected = i == 16 ? 0.5 : i == 10 ? 1.0 : i == 2 ? 2.0 : i == 7 ? 0.26 : 0.0;
        EXPECT_EQ(state.profile[i], expected) << "site " << i;
    }
    EXPECT_EQ(state.profile[30], 4.0);
}

}  // namespace
}  // namespace lattirune
