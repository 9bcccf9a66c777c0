#include "travel_time_run.h"

namespace lattirune::python {

std::optional<std::int32_t> measureTravelTime(LabHandle& handle, const TravelTimeHeights& heights) {
    // The set-up the sweep's travel-time bases use, so that a height measured
    // here and one swept there are the same run.
    operate(handle, [&](Lab& lab) {
        return lab.travelTime(heights.second ? TravelTimeItem::PulsePair : TravelTimeItem::SinglePulse,
                              FirstStickHeights{heights.first, heights.second});
    });
    // The set-up keeps the step count of whatever ran before it; the
    // measurement counts from here.
    const std::int32_t start = handle.lab.model().tickCount;
    runToEnd(handle);
    if (handle.lastStop != StopReason::Arrival) return std::nullopt;
    return handle.lab.controls().shown.steps - start;
}

}  // namespace lattirune::python
