#include "analysis/soliton_peaks.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "analysis/ring_scan.h"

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

// Whether site i of y(0 ... n-1) may be the left end of a peak: above its
// left neighbour, not below its right one (a plateau goes on to the right).
inline bool risesTo(const double* y, int n, int i) {
    const double left = y[i == 0 ? n - 1 : i - 1];
    const double right = y[i + 1 == n ? 0 : i + 1];
    return y[i] > left && y[i] >= right;
}

// The peak whose left end is site `first` of the finite ring y, as the scan
// from the lowest site `lowest` meets it (the arithmetic of the position goes
// by the scan's index, so that the result does not depend on where the ring's
// numbering starts). Returns false when the site is no peak.
inline bool peakAt(const double* y, int n, int lowest, int first, double background, SolitonPeak& peak) {
    const auto at = [y, n](int i) { return y[i >= n ? i - n : i]; };
    const double top = y[first];
    const double left = at(first + n - 1);
    // Where the scan that starts on the lowest site meets `first`.
    const int scanFirst = first >= lowest ? first - lowest : first + n - lowest;
    int k = scanFirst;
    // The plateau ends before the lowest site comes round again: that site is below top.
    while (k + 1 < n && at(lowest + k + 1) == top) ++k;
    const double right = at(lowest + k + 1);
    if (!(right < top)) return false;
    const int width = k - scanFirst + 1;
    double position;
    double window;
    if (width == 1) {
        position = scanFirst + 0.5 * (left - right) / ((left - 2.0 * top) + right);
        window = (left + top) + right;
    } else {
        const int middle = scanFirst + (width - 1) / 2;
        position = scanFirst + 0.5 * (width - 1);
        window = (at(lowest + middle - 1) + top) + at(lowest + middle + 1);
    }
    const double amplitude = window - 3.0 * background;
    if (!(amplitude > 0.0)) return false;
    position += lowest;
    if (position >= n) position -= n;
    peak = {position, amplitude};
    return true;
}

// The peaks of a finite ring after its scan, in increasing site of their
// left ends; returns the largest amplitude.
double collectPeaks(const double* y, int n, const RingScan& scan, const std::vector<int>& starts,
                    double background, std::vector<SolitonPeak>& peaks) {
    double largest = 0.0;
    const auto take = [&](int site) {
        SolitonPeak peak;
        if (!peakAt(y, n, scan.lowest, site, background, peak)) return;
        largest = std::max(largest, peak.amplitude);
        peaks.push_back(peak);
    };
    if (risesTo(y, n, 0)) take(0);
    for (std::size_t k = 0; k + 1 < starts.size(); k += 2) {
        for (unsigned rises = unsigned(starts[k + 1]); rises != 0; rises &= rises - 1)
            take(starts[k] + std::countr_zero(rises));
    }
    for (int site = scan.tail; site < n; ++site)
        if (risesTo(y, n, site)) take(site);
    return largest;
}

}  // namespace

namespace {

void findProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks, RingScanner scanRing) {
    peaks.clear();
    const int n = static_cast<int>(profile.size());
    if (n < 3) return;

    std::span<const double> values = profile;
    RingScan scan = scanRing(values.data(), n, scratch.starts);
    if (!scan.finite) {
        // Values that are not finite read as 0: the ring is copied with them
        // replaced and scanned again.
        scratch.values.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const double v = profile[std::size_t(i)];
            scratch.values[std::size_t(i)] = std::isfinite(v) ? v : 0.0;
        }
        values = std::span<const double>(scratch.values.data(), std::size_t(n));
        scan = scanRing(values.data(), n, scratch.starts);
    }
    const double background = ProfileBackground(values, scratch.sample);
    const double largest = collectPeaks(values.data(), n, scan, scratch.starts, background, peaks);

    double threshold = std::max(rule.absoluteFloor, rule.relativeFloor * largest);
    if (rule.spreadFactor > 0.0)
        threshold =
            std::max(threshold, rule.spreadFactor * ProfileSpread(values, background, scratch.sample));
    std::erase_if(peaks, [threshold](const SolitonPeak& p) { return !(p.amplitude >= threshold); });
    // The scan went by site, and the peak across the seam may sit at either end.
    if (!std::is_sorted(peaks.begin(), peaks.end(),
                        [](const SolitonPeak& a, const SolitonPeak& b) { return a.position < b.position; }))
        std::sort(peaks.begin(), peaks.end(),
                  [](const SolitonPeak& a, const SolitonPeak& b) { return a.position < b.position; });
}

}  // namespace

void FindProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks) {
    // Chosen once, as the lattice step chooses its kernel.
    static const RingScanner scanner = ringScanner(bestLatticeLevel());
    findProfilePeaks(profile, rule, scratch, peaks, scanner);
}

void FindProfilePeaksAt(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                        std::vector<SolitonPeak>& peaks, LatticeLevel level) {
    findProfilePeaks(profile, rule, scratch, peaks, ringScanner(level));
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
