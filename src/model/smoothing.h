#pragma once

#include "model/model_state.h"

namespace lattirune {

// The two smoothing tools of the laboratory differ only in their factor.
// Neither is 1/3, so each pass loses a little of the profile's sum: the menu's
// "Smoosing" keeps 0.99 of it, the builder's "Smoos" 0.9999999.
inline constexpr double kMenuSmoothingFactor = 0.33;
inline constexpr double kBuilderSmoothingFactor = 0.3333333;

// One pass of the three-site average over the ring:
// y(i) <- ((y(i-1) + y(i)) + y(i+1)) * factor, every new value from old values only.
void SmoothRing(ModelState& state, double factor);

}  // namespace lattirune
