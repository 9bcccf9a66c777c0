#pragma once

#include <array>
#include <cstdint>

#include "model/model_state.h"

namespace lattirune {

// The two travel-time set-ups: a pulse starts at site 0 of a ring of 30 and
// the tick's arrival watch stops the run when it reaches site 25.
enum class TravelTimeItem {
    SinglePulse,  // "det. time": one pulse of 1.95 at site 0
    PulsePair,    // "det time (2)": adds a taller pulse of 2.11 at site 27
};

struct StickSetting {
    std::int16_t site;
    std::int32_t height;  // hundredths of a profile unit
};

// The stick set each item loads; heights of 0 become absent sticks once the
// stick set is shown.
const std::array<StickSetting, kStickCount>& travelTimeSticks(TravelTimeItem item);

// Arms the watch for a run that starts at once: arrivalWatch on, no preview,
// ten steps per tick (what the "Speed =" edit will show) and the small-c form.
void ArmTravelTime(ModelState& state);

// The equation of the measurement: no quadratic term, c = exp(-20), b = 1/21.
void SetTravelTimeEquation(ModelState& state);

// Clears the ring, marks every site available to the peak finder, loads the
// item's stick set and raises each stick's site to its height.
void PlaceTravelTimePulses(ModelState& state, TravelTimeItem item);
// The same with a stick set of the caller's: an item's set with other heights.
void PlaceTravelTimePulses(ModelState& state, const std::array<StickSetting, kStickCount>& sticks);

}  // namespace lattirune
