#pragma once

#include <cstdint>
#include <optional>

#include "lab_handle.h"

namespace lattirune::python {

// The pulses of a travel-time measurement, in hundredths of a unit of y.
struct TravelTimeHeights {
    std::int32_t first = 195;            // the pulse at site 0 whose arrival at site 25 is timed
    std::optional<std::int32_t> second;  // the pulse at site 27 of the pair set-up; none: the single pulse
};

// Sets the laboratory up for the measurement with these heights and runs it
// to its end without the GIL. Returns the steps from the set-up to the tick
// that saw the first pulse arrive (what "Nsteps=" shows then, on a fresh
// laboratory), or nothing when the run ended another way.
std::optional<std::int32_t> measureTravelTime(LabHandle& handle, const TravelTimeHeights& heights);

}  // namespace lattirune::python
