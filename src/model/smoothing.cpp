#include "model/smoothing.h"

#include <algorithm>
#include <vector>

#include "model/lattice.h"

namespace lattirune {

void SmoothRing(ModelState& state, double factor) {
    const int n = siteCount(state);
    // The new values wait here until the pass is complete.
    std::vector<double> smoothed(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double left = state.profile[RingIndex(state, i - 1)];
        const double right = state.profile[RingIndex(state, i + 1)];
        smoothed[i] = ((left + state.profile[i]) + right) * factor;
    }
    std::copy_n(smoothed.begin(), n, state.profile.data());
}

}  // namespace lattirune
