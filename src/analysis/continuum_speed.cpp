/*
 * Takes the coefficients in force from the model state, expands them about a background, and
 * evaluates the resulting speed law at a given amplitude.
 */
#include "analysis/continuum_speed.h"

#include <cmath>

#include "model/model_state.h"

namespace lattirune {

double ContinuumSpeed::at(double amplitude) const {
    const double height = amplitude / 3.0;
    return flow * (2.0 * level + (2.0 * slope) * height / 3.0 + (2.0 * quadratic) * (height * height) / 6.0);
}

ContinuumSpeed ContinuumSpeedOf(const ModelState& state, double background) {
    const double a = state.dropA ? 0.0 : state.coefA;
    // A dropped term is 0 even in small-c mode, which replaces b and c but leaves a alone.
    const double b =
        state.dropB ? 0.0 : (state.smallCMode ? 1.0 / static_cast<double>(state.nDivisor) : state.coefB);
    const double c = state.dropC
                         ? 0.0
                         : (state.smallCMode ? std::exp(-static_cast<double>(state.kExponent)) : state.coefC);
    ContinuumSpeed law;
    law.flow = static_cast<double>(state.flowSign);
    law.background = background;
    // With a = 1, b = 2, c = 3 and background 2, level is (2 + 2) * 2 + 3 = 11 and slope is 6.
    law.level = (a * background + b) * background + c;
    law.slope = 2.0 * a * background + b;
    law.quadratic = a;
    return law;
}

}  // namespace lattirune
