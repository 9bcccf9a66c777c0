/*
 * Checks the operations that reshape a model's profile or rescale its display numbers, working on
 * a bare state with no simulation running. Each test builds its own state, writes a few sites or
 * coefficients, applies the operation in place and reads the same fields back. The ring is the
 * first pointCount sites; several tests plant a value just past it to show that it is neither read
 * nor written. Exact comparison is used where the arithmetic must agree bit for bit, a tolerance
 * where rounding may differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "explore/transforms.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

// Sets only the ring length. The tests write just the sites they need and rely on the rest of the
// profile starting at zero.
std::unique_ptr<ModelState> freshState(int points) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = points;
    return state;
}

TEST(SmoothingPass, SpreadsOneSiteOverItsNeighbours) {
    auto state = freshState(30);
    state->profile[5] = 1.0;
    SmoothingPass(*state);
    for (int i = 0; i < 30; ++i) {
        // Sites 4, 5 and 6 each have the single 1.0 once among their three inputs, so each gets
        // 1.0 * 0.33.
        const double expected = (i >= 4 && i <= 6) ? 0.33 : 0.0;
        EXPECT_DOUBLE_EQ(state->profile[i], expected) << "site " << i;
    }
}

TEST(SmoothingPass, WrapsAroundTheRing) {
    auto state = freshState(30);
    state->profile[0] = 1.0;
    SmoothingPass(*state);
    EXPECT_DOUBLE_EQ(state->profile[29], 0.33);
    EXPECT_DOUBLE_EQ(state->profile[0], 0.33);
    EXPECT_DOUBLE_EQ(state->profile[1], 0.33);
    EXPECT_EQ(state->profile[28], 0.0);
    EXPECT_EQ(state->profile[2], 0.0);
}

TEST(SmoothingPass, ReadsOnlyOldValues) {
    // Were the pass done in place, site 1 would see the new value of site 0.
    auto state = freshState(4);
    const double y[4] = {1.0, 2.0, 4.0, 8.0};
    std::copy(y, y + 4, state->profile.data());
    SmoothingPass(*state);
    EXPECT_EQ(state->profile[0], ((8.0 + 1.0) + 2.0) * 0.33);
    // With old values this is 7 * 0.33 = 2.31; an in-place pass would have put 3.63 in site 0 and
    // given about 3.18 here.
    EXPECT_EQ(state->profile[1], ((1.0 + 2.0) + 4.0) * 0.33);
    EXPECT_EQ(state->profile[2], ((2.0 + 4.0) + 8.0) * 0.33);
    EXPECT_EQ(state->profile[3], ((4.0 + 8.0) + 1.0) * 0.33);
}

TEST(SmoothingPass, OneAndTwoSitesUseThemselvesAsNeighbours) {
    auto one = freshState(1);
    one->profile[0] = 2.0;
    one->profile[1] = 7.0;  // beyond the ring: untouched
    SmoothingPass(*one);
    EXPECT_EQ(one->profile[0], ((2.0 + 2.0) + 2.0) * 0.33);
    // Three times 0.33 is 0.99, so even a flat profile shrinks by 1 % a pass. The tolerance covers
    // rounding between 6 * 0.33 and 2 * 0.99.
    EXPECT_NEAR(one->profile[0], 2.0 * 0.99, 1e-15);
    EXPECT_EQ(one->profile[1], 7.0);

    auto two = freshState(2);
    two->profile[0] = 1.0;
    two->profile[1] = 3.0;
    SmoothingPass(*two);
    // On two sites the other one is both left and right neighbour and counts twice: 7 * 0.33 here,
    // 5 * 0.33 for site 1.
    EXPECT_EQ(two->profile[0], ((3.0 + 1.0) + 3.0) * 0.33);
    EXPECT_EQ(two->profile[1], ((1.0 + 3.0) + 1.0) * 0.33);
}

TEST(SmoothRepeatedly, KeepsAbout0366OfTheSum) {
    auto state = freshState(30);
    for (int i = 0; i < 30; ++i) state->profile[i] = 0.1 * ((i * 7) % 11);
    const double before = profileSum(*state);
    SmoothRepeatedly(*state);
    // Every site feeds three sums, itself and both neighbours, so one pass multiplies the total by
    // 0.99 whatever the shape, and a hundred passes by 0.99^100.
    EXPECT_NEAR(profileSum(*state) / before, std::pow(0.99, 100), 1e-12);
    EXPECT_NEAR(profileSum(*state) / before, 0.366, 0.001);
}

TEST(SmoothRepeatedly, EqualsOneHundredSinglePasses) {
    auto a = freshState(17);
    a->profile[3] = 2.5;
    a->profile[11] = -1.25;
    // The copy has to be taken before smoothing, so that both states start from the same profile.
    auto b = std::make_unique<ModelState>(*a);
    SmoothRepeatedly(*a);
    for (int pass = 0; pass < 100; ++pass) SmoothingPass(*b);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(a->profile[i], b->profile[i]) << "site " << i;
}

TEST(MakeAverage, SetsEverySiteToTheMean) {
    auto state = freshState(3);
    state->profile[0] = 1.0;
    state->profile[1] = 2.0;
    state->profile[2] = 3.0;
    // Were this site counted, the mean would be 15 / 4 = 3.75 instead of 6 / 3 = 2.
    state->profile[3] = 9.0;  // beyond the ring: neither counted nor written
    MakeAverage(*state);
    EXPECT_EQ(state->profile[0], 2.0);
    EXPECT_EQ(state->profile[1], 2.0);
    EXPECT_EQ(state->profile[2], 2.0);
    EXPECT_EQ(state->profile[3], 9.0);
}

TEST(MakeConstant, UsesOneHundredthOfTheAmplitude) {
    struct Row {
        double amplitude;
        double level;
    };
    // The level keeps the amplitude's sign and is not clamped at 100: -120 gives -1.2.
    for (const Row row : {Row{50.0, 0.5}, Row{0.0, 0.0}, Row{-120.0, -1.2}}) {
        auto state = freshState(30);
        state->profile[30] = 4.0;
        state->randomAmplitude = row.amplitude;
        MakeConstant(*state);
        for (int i = 0; i < 30; ++i) ASSERT_DOUBLE_EQ(state->profile[i], row.level) << row.amplitude;
        EXPECT_EQ(state->profile[30], 4.0);
    }
}

// ScaleUp multiplies coefA by 4, coefB and the scale by 2, and halves the divisor; ScaleDown does
// the reverse. The integer halved first loses its odd remainder: divisor 21 goes to 10, then back
// to 20.
TEST(Rescaling, DoublingThenHalvingRestoresAllButAnOddDivisor) {
    struct Row {
        std::int32_t scale, divisor;
        std::int32_t scaleAfter, divisorAfter;
    };
    const Row rows[] = {
        {100, 21, 100, 20},  // n loses its odd remainder
        {75, 22, 75, 22},    // an odd scale survives "* 2 " then "/ 2"
        {1, 1, 1, 0},        // n 1 halves to 0 and stays 0
        {0, 1000, 0, 1000},
    };
    for (const Row& row : rows) {
        auto state = freshState(30);
        state->coefA = 1.001;
        state->coefB = 0.01;
        state->coefC = 0.612;
        state->kExponent = 30;
        state->verticalScale = row.scale;
        state->nDivisor = row.divisor;
        state->profile[4] = 1.5;
        ScaleUp(*state);
        // Exact equality holds because multiplying by a power of two changes only a double's
        // exponent.
        EXPECT_EQ(state->coefA, 4.004);
        EXPECT_EQ(state->coefB, 0.02);
        ScaleDown(*state);
        EXPECT_EQ(state->coefA, 1.001);
        EXPECT_EQ(state->coefB, 0.01);
        EXPECT_EQ(state->verticalScale, row.scaleAfter) << "scale " << row.scale;
        EXPECT_EQ(state->nDivisor, row.divisorAfter) << "divisor " << row.divisor;
        EXPECT_EQ(state->coefC, 0.612);
        EXPECT_EQ(state->kExponent, 30);
        EXPECT_EQ(state->profile[4], 1.5);
    }
}

TEST(Rescaling, HalvingThenDoublingLosesAnOddScaleRemainder) {
    auto state = freshState(30);
    state->verticalScale = 75;
    state->nDivisor = 21;
    ScaleDown(*state);
    // Here the scale is halved first: 75 goes to 37, then 74, while the divisor survives as 21,
    // 42, 21.
    EXPECT_EQ(state->verticalScale, 37);
    EXPECT_EQ(state->nDivisor, 42);
    ScaleUp(*state);
    EXPECT_EQ(state->verticalScale, 74);
    EXPECT_EQ(state->nDivisor, 21);
}

TEST(Rescaling, HalvingTruncatesTowardZero) {
    auto state = freshState(30);
    state->verticalScale = -75;
    state->nDivisor = -21;
    ScaleUp(*state);
    // Rounding down would give -11 here.
    EXPECT_EQ(state->nDivisor, -10);
    ScaleDown(*state);
    EXPECT_EQ(state->verticalScale, -75);
    state->verticalScale = 1;
    ScaleDown(*state);
    EXPECT_EQ(state->verticalScale, 0);
}

TEST(Rescaling, RepeatedDoublingSaturatesInsteadOfOverflowing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    auto state = freshState(30);
    state->verticalScale = 100;
    std::int32_t previous = state->verticalScale;
    for (int click = 0; click < 40; ++click) {
        ScaleUp(*state);
        // A wrapped product would turn negative and fail at that click. From 100, the 25th
        // doubling is the first past the limit (3,355,443,200) and has to stop at kMax.
        ASSERT_GE(state->verticalScale, previous) << "click " << click;
        previous = state->verticalScale;
    }
    EXPECT_EQ(state->verticalScale, kMax);
    EXPECT_TRUE(std::isfinite(state->coefA));  // 4^40 is still a finite double

    state->verticalScale = -100;
    for (int click = 0; click < 40; ++click) ScaleUp(*state);
    // The negative side stops at kMin itself, one further from zero than -kMax.
    EXPECT_EQ(state->verticalScale, kMin);

    // "/ 2" doubles n: the same limit holds there.
    state->nDivisor = 21;
    for (int click = 0; click < 40; ++click) ScaleDown(*state);
    EXPECT_EQ(state->nDivisor, kMax);

    // Rounded down, kMax / 2 is 1,073,741,823, whose double still fits, so the limit must not cut
    // in early.
    state->verticalScale = kMax / 2;
    ScaleUp(*state);
    EXPECT_EQ(state->verticalScale, kMax - 1);  // the last exact doubling
}

}  // namespace
}  // namespace lattirune
