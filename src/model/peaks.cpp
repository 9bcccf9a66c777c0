#include "model/peaks.h"

#include <algorithm>
#include <cmath>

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

std::array<double, kPeakPasses> FindPeaks(ModelState& state) {
    // pointCount is held within 1 ... 1024 by its writers; the clamp only keeps
    // a bad value from reaching past the arrays.
    const int n = siteCount(state);
    const double* y = state.profile;
    std::int32_t* available = state.siteAvailable;
    std::array<double, kPeakPasses> peaks{};
    if (n == 0) return peaks;

    // Wraps once onto the ring, as RingIndex does, but on the clamped length.
    const auto ring = [n](int i) { return i < 0 ? i + n : (i >= n ? i - n : i); };

    for (int i = 0; i < n; ++i) available[i] = 1;

    for (int pass = 0; pass < kPeakPasses; ++pass) {
        // A pass that finds no positive window keeps site 0 and reports 0.
        double best = 0.0;
        int bestSite = 0;
        for (int i = 0; i < n; ++i) {
            const int left = ring(i - 1);
            const int right = ring(i + 1);
            double w;
            if (pass == 0) {
                // Every site is still available, and the centre is added first.
                w = (y[i] + y[left]) + y[right];
            } else {
                w = 0.0;
                if (available[left] == 1) w += y[left];
                if (available[i] == 1) w += y[i];
                if (available[right] == 1) w += y[right];
            }
            // Strictly greater: of equal windows the earliest wins, and a NaN
            // never does.
            if (w > best) {
                best = w;
                bestSite = i;
            }
        }
        peaks[std::size_t(pass)] = best;
        available[ring(bestSite - 1)] = 0;
        available[bestSite] = 0;
        available[ring(bestSite + 1)] = 0;
    }
    return peaks;
}

}  // namespace lattirune
