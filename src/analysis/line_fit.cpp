/*
 * Fits straight lines to sightings as they arrive, keeping only means and spreads. Finished fits
 * are pooled by adding their spreads, each taken about its own means, so the common slope ignores
 * the offsets between lines.
 */
#include "analysis/line_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lattirune {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

void LineFit::add(std::int64_t step, double position, double amplitude) {
    ++count;
    const double n = double(count);
    const double s = double(step);
    const double stepDelta = s - meanStep;
    const double positionDelta = position - meanPosition;
    // The deltas above must be taken before the means move. For steps 0 and 2 the second delta is
    // 2 and the new mean 1, so stepSpread grows by 2 * (2 - 1) = 2.
    meanStep += stepDelta / n;
    meanPosition += positionDelta / n;
    meanAmplitude += (amplitude - meanAmplitude) / n;
    // The old deviation of the step times the new deviation of each variable.
    stepSpread += stepDelta * (s - meanStep);
    coSpread += stepDelta * (position - meanPosition);
    positionSpread += positionDelta * (position - meanPosition);
}

double LineFit::slope() const {
    // Written as a negation so that a NaN spread is caught too.
    if (!(stepSpread > 0.0)) return kNaN;
    return coSpread / stepSpread;
}

void ParallelLines::add(const LineFit& fit) {
    // An empty fit has no offset to estimate; counting it as a line would cost a degree of
    // freedom.
    if (fit.count == 0) return;
    count += fit.count;
    ++lines;
    stepSpread += fit.stepSpread;
    coSpread += fit.coSpread;
    positionSpread += fit.positionSpread;
}

double ParallelLines::slope() const {
    if (!(stepSpread > 0.0)) return kNaN;
    return coSpread / stepSpread;
}

double ParallelLines::residualVariance() const {
    // Two lines of three pairs leave 6 - 2 - 1 = 3.
    const std::int64_t freedom = count - lines - 1;
    if (freedom < 1 || !(stepSpread > 0.0)) return kNaN;
    // Rounding may leave a tiny negative sum for points exactly on the lines.
    const double residuals = std::max(0.0, positionSpread - coSpread * (coSpread / stepSpread));
    return residuals / double(freedom);
}

double ParallelLines::slopeError() const { return std::sqrt(residualVariance() / stepSpread); }

}  // namespace lattirune
