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

// Below this fraction of the largest peak sum a pass found only the tails of
// the pulses, the rounding residue that a lattice step leaves on every site.
inline constexpr double kPeakTailFraction = 1e-12;

// The peak sums as data reports them: a sum below kPeakTailFraction times the
// largest one is no peak and reads 0. The rest (and any value that is not a
// number) stay as FindPeaks gave them.
std::array<double, kPeakPasses> ReportedPeaks(const std::array<double, kPeakPasses>& peaks);

}  // namespace lattirune
