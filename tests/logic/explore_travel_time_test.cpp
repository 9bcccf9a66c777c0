/*
 * Checks the two travel-time experiments: the stick table behind each, the run settings and
 * equation they start from, and the pulses they put on the ring. Arming selects the small-c form,
 * and the equation is then set on that same state. Placing the pulses leaves the ring at zero
 * apart from the listed sticks, and copies the sticks into the state as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "explore/travel_time.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

TEST(TravelTime, StickTablesOfBothItems) {
    struct Row {
        TravelTimeItem item;
        std::int16_t sites[kStickCount];
        std::int32_t heights[kStickCount];
    };
    // Heights are in hundredths, so 195 becomes 1.95 in the profile. Unused sticks sit at site 1
    // with height 0 and so raise no pulse there.
    const Row rows[] = {
        {TravelTimeItem::SinglePulse, {0, 1, 1, 1, 1, 1}, {195, 0, 0, 0, 0, 0}},
        {TravelTimeItem::PulsePair, {0, 27, 1, 1, 1, 1}, {195, 211, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const auto& sticks = travelTimeSticks(row.item);
        for (int i = 0; i < kStickCount; ++i) {
            EXPECT_EQ(sticks[i].site, row.sites[i]) << "stick " << i;
            EXPECT_EQ(sticks[i].height, row.heights[i]) << "stick " << i;
        }
    }
}

TEST(TravelTime, ArmingStartsARunWithoutPreview) {
    auto state = std::make_unique<ModelState>();
    state->previewPending = true;
    ArmTravelTime(*state);
    EXPECT_TRUE(state->arrivalWatch);
    EXPECT_FALSE(state->previewPending);
    EXPECT_EQ(state->stepsPerTick, 10);
    EXPECT_TRUE(state->smallCMode);

    // None of these values equals the one expected below for a, k and n, so those checks pass only
    // if the call writes them.
    state->coefA = 1.0;
    state->kExponent = 30;
    state->nDivisor = 4;
    state->coefB = 0.5;
    SetTravelTimeEquation(*state);
    EXPECT_EQ(state->coefA, 0.0);
    EXPECT_EQ(state->kExponent, 20);
    EXPECT_EQ(state->nDivisor, 21);
    EXPECT_EQ(state->coefB, 0.5);  // ignored in the small-c form, so left alone
}

TEST(TravelTime, PulsesOnACleanRing) {
    for (const auto item : {TravelTimeItem::SinglePulse, TravelTimeItem::PulsePair}) {
        auto state = std::make_unique<ModelState>();
        state->pointCount = 30;
        // Forty places are filled for a ring of 30, so zeroing shows inside the ring and place 30
        // reveals a write past its end.
        for (int i = 0; i < 40; ++i) state->profile[i] = 0.7;
        PlaceTravelTimePulses(*state, item);
        const bool pair = item == TravelTimeItem::PulsePair;
        for (int i = 0; i < 30; ++i) {
            double expected = 0.0;
            if (i == 0) expected = 1.95;
            if (pair && i == 27) expected = 2.11;
            EXPECT_EQ(state->profile[i], expected) << "site " << i;
            EXPECT_EQ(state->siteAvailable[i], 1) << "site " << i;
        }
        EXPECT_EQ(state->profile[30], 0.7);  // beyond the ring: not cleared
        EXPECT_EQ(state->stickSite[0], 0);
        EXPECT_EQ(state->stickHeight[0], 195);
        EXPECT_EQ(state->stickSite[1], pair ? 27 : 1);
        EXPECT_EQ(state->stickHeight[1], pair ? 211 : 0);
    }
}

}  // namespace
}  // namespace lattirune
