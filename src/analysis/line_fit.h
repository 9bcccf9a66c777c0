#pragma once

#include <cstdint>

namespace lattirune {

// Running least-squares line through (step, position) pairs, updated one pair
// at a time (Welford's updates: no sums of squares of large step numbers, so
// no cancellation on long runs). Also the mean amplitude of the same sightings.
struct LineFit {
    std::int64_t count = 0;  // pairs added
    double meanStep = 0.0;
    double meanPosition = 0.0;
    double meanAmplitude = 0.0;
    double stepSpread = 0.0;  // sum of (step - meanStep)^2
    double coSpread = 0.0;    // sum of (step - meanStep) * (position - meanPosition)

    void add(std::int64_t step, double position, double amplitude);
    // Sites per step; NaN without two distinct steps.
    double slope() const;
};

}  // namespace lattirune
