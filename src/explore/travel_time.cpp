/*
 * Writes the run flags, the equation and the starting profile of a timed pulse into a ModelState.
 * The three steps touch separate fields, and starting the run is left to the caller.
 */
#include "explore/travel_time.h"

namespace lattirune {

namespace {

constexpr std::array<StickSetting, kStickCount> kSinglePulse{{
    {0, 195},
    {1, 0},
    {1, 0},
    {1, 0},
    {1, 0},
    {1, 0},
}};

// The second pulse stands three sites behind the first on the ring, so with
// the flow toward higher sites the taller one catches up from behind.
constexpr std::array<StickSetting, kStickCount> kPulsePair{{
    {0, 195},
    {27, 211},
    {1, 0},
    {1, 0},
    {1, 0},
    {1, 0},
}};

}  // namespace

const std::array<StickSetting, kStickCount>& travelTimeSticks(TravelTimeItem item) {
    return item == TravelTimeItem::PulsePair ? kPulsePair : kSinglePulse;
}

void ArmTravelTime(ModelState& state) {
    state.arrivalWatch = true;
    state.previewPending = false;
    state.stepsPerTick = 10;
    state.smallCMode = true;
}

void SetTravelTimeEquation(ModelState& state) {
    state.coefA = 0.0;
    state.kExponent = 20;
    state.nDivisor = 21;
}

void PlaceTravelTimePulses(ModelState& state, TravelTimeItem item) {
    PlaceTravelTimePulses(state, travelTimeSticks(item));
}

void PlaceTravelTimePulses(ModelState& state, const std::array<StickSetting, kStickCount>& sticks) {
    const int n = siteCount(state);
    for (int i = 0; i < n; ++i) {
        state.profile[i] = 0.0;
        state.siteAvailable[i] = 1;
    }
    // The whole set is copied, zero heights included, so no stick of an earlier set survives.
    for (int i = 0; i < kStickCount; ++i) {
        state.stickSite[i] = sticks[i].site;
        state.stickHeight[i] = sticks[i].height;
    }
    // Later sticks win on a shared site. For the pair, 1.95 goes to site 0, 2.11 to site 27, and
    // the four zero sticks write 0.0 to site 1. The test is against the capacity, so a site beyond
    // the ring's end is still written, while a negative one is skipped.
    for (int i = 0; i < kStickCount; ++i) {
        const int site = state.stickSite[i];
        if (site >= 0 && site < kSiteCapacity) state.profile[site] = state.stickHeight[i] * 0.01;
    }
}

}  // namespace lattirune
