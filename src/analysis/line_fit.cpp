#include "analysis/line_fit.h"

#include <limits>

namespace lattirune {

void LineFit::add(std::int64_t step, double position, double amplitude) {
    ++count;
    const double n = double(count);
    const double s = double(step);
    const double stepDelta = s - meanStep;
    meanStep += stepDelta / n;
    meanPosition += (position - meanPosition) / n;
    meanAmplitude += (amplitude - meanAmplitude) / n;
    // The old deviation of the step times the new deviation of each variable.
    stepSpread += stepDelta * (s - meanStep);
    coSpread += stepDelta * (position - meanPosition);
}

double LineFit::slope() const {
    if (!(stepSpread > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return coSpread / stepSpread;
}

}  // namespace lattirune
