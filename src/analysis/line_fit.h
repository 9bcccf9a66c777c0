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
    double stepSpread = 0.0;      // sum of (step - meanStep)^2
    double coSpread = 0.0;        // sum of (step - meanStep) * (position - meanPosition)
    double positionSpread = 0.0;  // sum of (position - meanPosition)^2

    void add(std::int64_t step, double position, double amplitude);
    // Sites per step; NaN without two distinct steps.
    double slope() const;
};

// Several LineFits with one common slope and an offset of their own each:
// the sums that the slope, its standard error and the residuals come from.
struct ParallelLines {
    std::int64_t count = 0;  // pairs in all
    int lines = 0;           // fits that held at least one pair: one offset each
    double stepSpread = 0.0;
    double coSpread = 0.0;
    double positionSpread = 0.0;

    void add(const LineFit& fit);
    // NaN without two distinct steps in one of the fits.
    double slope() const;
    // The residuals' variance: their sum of squares over the degrees of
    // freedom left (pairs less one offset per line less the slope); NaN
    // when none are left.
    double residualVariance() const;
    // The least-squares standard error of slope(); NaN when it has none.
    double slopeError() const;
};

}  // namespace lattirune
