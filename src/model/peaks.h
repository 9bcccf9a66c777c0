#pragma once

#include <array>

#include "model/model_state.h"

namespace lattirune {

inline constexpr int kPeakPasses = 6;

// Six greedy passes over windows of three neighbouring sites on the ring:
// each pass finds the largest window sum among the sites still available and
// takes that window out. Returns the best sum of each pass in pass order;
// a pass without a positive sum yields 0. Rewrites state.siteAvailable.
std::array<double, kPeakPasses> FindPeaks(ModelState& state);

}  // namespace lattirune
