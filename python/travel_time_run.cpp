#include "travel_time_run.h"

namespace lattirune::python {

std::optional<std::int32_t> measureTravelTime(LabHandle& handle, const TravelTimeHeights& heights) {
    operate(handle, [&](Lab& lab) {
        return lab.travelTime(heights.second ? TravelTimeItem::PulsePair : TravelTimeItem::SinglePulse);
    });
    // The set-up raised each stick's site to its height; other heights take
    // their places the same way.
    ModelState& m = handle.lab.model();
    m.stickHeight[0] = heights.first;
    if (heights.second) m.stickHeight[1] = *heights.second;
    for (int k = 0; k < (heights.second ? 2 : 1); ++k) m.profile[m.stickSite[k]] = m.stickHeight[k] * 0.01;
    record(handle, handle.lab.syncStickSet());
    runToEnd(handle);
    if (handle.lastStop != StopReason::Arrival) return std::nullopt;
    return handle.lab.controls().shown.steps;
}

}  // namespace lattirune::python
