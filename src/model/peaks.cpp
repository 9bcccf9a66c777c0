#include "model/peaks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lattirune {

std::array<double, kPeakPasses> ReportedPeaks(const std::array<double, kPeakPasses>& peaks) {
    double largest = 0.0;
    for (const double peak : peaks) largest = std::max(largest, std::abs(peak));  // NaN never wins
    std::array<double, kPeakPasses> reported = peaks;
    for (double& peak : reported) {
        if (std::abs(peak) < kPeakTailFraction * largest) peak = 0.0;
    }
    return reported;
}

namespace {

// The largest of values[0 ... n) that is above 0, or 0 if none is. The maximum
// is the same in any order, so four running maxima stand side by side rather
// than one waiting on the last comparison at every value. NaN is never larger.
double largestAboveZero(const double* values, int n) {
    double lanes[4] = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) lanes[k] = values[i + k] > lanes[k] ? values[i + k] : lanes[k];
    }
    for (; i < n; ++i) lanes[0] = values[i] > lanes[0] ? values[i] : lanes[0];
    double largest = 0.0;
    for (const double lane : lanes) largest = lane > largest ? lane : largest;
    return largest;
}

}  // namespace

std::array<double, kPeakPasses> FindPeaks(ModelState& state) {
    // pointCount is held within 1 ... kLargestRing by its writers; the clamp only keeps
    // a bad value from reaching past the arrays.
    const int n = siteCount(state);
    const double* y = state.profile;
    std::int32_t* available = state.siteAvailable;
    std::array<double, kPeakPasses> peaks{};
    if (n == 0) return peaks;

    // Wraps once onto the ring, as RingIndex does, but on the clamped length.
    const auto ring = [n](int i) { return i < 0 ? i + n : (i >= n ? i - n : i); };

    for (int i = 0; i < n; ++i) available[i] = 1;

    // The sum of each site's window among the sites still available. A pass
    // takes three sites, which changes only the five windows that hold one of
    // them, so those alone are summed again; the rest keep the sum the
    // formula would give them anew. The first pass adds the centre first; on
    // its full windows the later formula gives the same sum but for the sign
    // of a zero, and a zero never wins.
    // Rings within kSiteCapacity keep their windows on the stack; a longer
    // ring's come from the heap.
    double localWindow[kSiteCapacity];
    std::vector<double> longWindow(n > kSiteCapacity ? std::size_t(n) : 0);
    double* const window = n > kSiteCapacity ? longWindow.data() : localWindow;
    for (int i = 0; i < n; ++i) window[i] = (y[i] + y[ring(i - 1)]) + y[ring(i + 1)];
    const auto sumAvailable = [&](int i) {
        const int left = ring(i - 1);
        const int right = ring(i + 1);
        double w = 0.0;
        if (available[left] == 1) w += y[left];
        if (available[i] == 1) w += y[i];
        if (available[right] == 1) w += y[right];
        return w;
    };

    for (int pass = 0; pass < kPeakPasses; ++pass) {
        // The largest positive window; of equal windows the earliest wins, and
        // a NaN never does. A pass that finds no positive window keeps site 0
        // and reports 0.
        const double best = largestAboveZero(window, n);
        int bestSite = 0;
        if (best > 0.0) {
            while (window[bestSite] != best) ++bestSite;
        }
        peaks[std::size_t(pass)] = best;
        available[ring(bestSite - 1)] = 0;
        available[bestSite] = 0;
        available[ring(bestSite + 1)] = 0;
        if (pass + 1 == kPeakPasses) break;
        // Two sites either way, wrapped as often as a ring shorter than five needs.
        for (int d = -2; d <= 2; ++d) {
            const int i = ((bestSite + d) % n + n) % n;
            window[i] = sumAvailable(i);
        }
    }
    return peaks;
}

}  // namespace lattirune
