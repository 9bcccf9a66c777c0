#include "analysis/soliton_peaks.h"

#include <algorithm>
#include <cmath>

namespace lattirune {

double ProfileBackground(std::span<const double> values, std::vector<double>& sample) {
    const std::size_t n = values.size();
    if (n == 0) return 0.0;
    const std::size_t count = std::min<std::size_t>(n, kBackgroundSampleSites);
    sample.resize(count);
    for (std::size_t k = 0; k < count; ++k) sample[k] = values[(k * n) / count];
    // The median of an odd count, the upper middle of an even one.
    const auto middle = sample.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    return *middle;
}

double ProfileSpread(std::span<const double> values, double background, std::vector<double>& sample) {
    const std::size_t n = values.size();
    if (n == 0) return 0.0;
    const std::size_t count = std::min<std::size_t>(n, kBackgroundSampleSites);
    sample.resize(count);
    for (std::size_t k = 0; k < count; ++k) sample[k] = std::abs(values[(k * n) / count] - background);
    const auto middle = sample.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    return 1.4826 * *middle;
}

namespace {

// The first lowest of n finite values, the site std::min_element finds, in
// two passes that keep no comparison waiting on the one before: the lowest
// value from four running minima, then the first value equal to it. On a
// ring of a million sites this is several times quicker than the one chain.
int firstLowest(const double* v, int n) {
    double lanes[4] = {v[0], v[0], v[0], v[0]};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) lanes[k] = v[i + k] < lanes[k] ? v[i + k] : lanes[k];
    double lowest = lanes[0];
    for (int k = 1; k < 4; ++k) lowest = lanes[k] < lowest ? lanes[k] : lowest;
    for (; i < n; ++i) lowest = v[i] < lowest ? v[i] : lowest;
    int at = 0;
    while (!(v[at] == lowest)) ++at;
    return at;
}

}  // namespace

void FindProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks) {
    peaks.clear();
    const int n = static_cast<int>(profile.size());
    if (n < 3) return;

    // The ring twice over, so that a scan may start anywhere and read its
    // neighbours without wrapping an index.
    std::vector<double>& values = scratch.values;
    values.resize(2 * std::size_t(n) + 1);
    for (int i = 0; i < n; ++i) {
        const double v = profile[std::size_t(i)];
        values[std::size_t(i)] = std::isfinite(v) ? v : 0.0;
    }
    std::copy_n(values.begin(), n + 1, values.begin() + n);
    const double background =
        ProfileBackground(std::span<const double>(values.data(), std::size_t(n)), scratch.sample);

    // The scan starts on a lowest site and ends on it again, so that no
    // plateau runs across the scan's ends: each plateau is met at its left end.
    const int lowest = firstLowest(values.data(), n);
    const double* y = values.data() + lowest;  // y[0 ... n], y[n] == y[0]

    double largest = 0.0;
    for (int k = 1; k < n; ++k) {
        const double top = y[k];
        const double left = y[k - 1];
        if (!(top > left)) continue;
        const int first = k;
        while (k + 1 < n && y[k + 1] == top) ++k;
        // At k + 1 == n this is the lowest site again, below top.
        const double right = y[k + 1];
        if (!(right < top)) continue;

        const int width = k - first + 1;
        double position;
        double window;
        if (width == 1) {
            // Both neighbours are below the top, so the curvature is negative
            // and the vertex lies within half a site.
            position = first + 0.5 * (left - right) / ((left - 2.0 * top) + right);
            window = (left + top) + right;
        } else {
            const int middle = first + (width - 1) / 2;
            position = first + 0.5 * (width - 1);
            window = (y[middle - 1] + top) + y[middle + 1];
        }
        const double amplitude = window - 3.0 * background;
        if (!(amplitude > 0.0)) continue;
        position += lowest;
        if (position >= n) position -= n;
        largest = std::max(largest, amplitude);
        peaks.push_back({position, amplitude});
    }

    double threshold = std::max(rule.absoluteFloor, rule.relativeFloor * largest);
    if (rule.spreadFactor > 0.0)
        threshold =
            std::max(threshold,
                     rule.spreadFactor * ProfileSpread(std::span<const double>(values.data(), std::size_t(n)),
                                                       background, scratch.sample));
    std::erase_if(peaks, [threshold](const SolitonPeak& p) { return !(p.amplitude >= threshold); });
    // The scan began at the lowest site, not at site 0.
    std::sort(peaks.begin(), peaks.end(),
              [](const SolitonPeak& a, const SolitonPeak& b) { return a.position < b.position; });
}

void FindBallBlocks(std::span<const std::uint8_t> cells, std::vector<SolitonPeak>& peaks, bool ring) {
    peaks.clear();
    const std::size_t n = cells.size();
    std::size_t p = 0;
    while (p < n) {
        if (cells[p] == 0) {
            ++p;
            continue;
        }
        const std::size_t start = p;
        while (p < n && cells[p] != 0) ++p;
        const double length = double(p - start);
        peaks.push_back({double(start) + 0.5 * (length - 1.0), length});
    }
    // A full row has no seam to join across.
    if (!ring || peaks.size() < 2 || cells.front() == 0 || cells.back() == 0) return;
    const double first = peaks.front().amplitude;
    const double last = peaks.back().amplitude;
    const double length = first + last;
    double centre = double(n) - last + 0.5 * (length - 1.0);
    peaks.pop_back();
    peaks.erase(peaks.begin());
    if (centre >= double(n)) {
        centre -= double(n);
        peaks.insert(peaks.begin(), {centre, length});
    } else {
        peaks.push_back({centre, length});
    }
}

}  // namespace lattirune
