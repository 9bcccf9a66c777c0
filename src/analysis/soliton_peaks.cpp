#include "analysis/soliton_peaks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

// Sites looked at together by the scan of a finite profile: the compiler
// turns the block's tests into a few vector instructions, and only a block
// that holds the left end of a peak is looked at site by site.
constexpr int kScanBlock = 16;

// Two doubles (a vector register of every x86-64 processor), and the
// outcome of a comparison of two such (all bits set where it holds), in the
// compiler's vector extension.
constexpr int kLanes = 2;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using Mask = long long __attribute__((vector_size(kLanes * sizeof(long long))));

inline Lanes load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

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

// One pass over a ring: whether every value is finite, the first of its
// lowest sites (the site std::min_element finds) and, for each block of sites
// 1 ... that holds the left end of a peak, its first site and the bits of
// the sites where one may begin (risesTo). The sites after the last whole
// block are left to the caller, from `tail` on.
struct RingScan {
    bool finite = true;
    int lowest = 0;
    int tail = 1;
};

RingScan scanRing(const double* y, int n, std::vector<int>& starts) {
    RingScan scan;
    starts.clear();
    double lowest = y[0];
    int lowestBlock = 0;
    // Blocks of interior sites, whose neighbours need no wrapping, two
    // sites to a vector (the compiler keeps no comparison of doubles in
    // vector registers by itself here: its minimum would have to ignore the
    // order of NaNs and zeros).
    int i = 1;
    for (; i + kScanBlock <= n - 1; i += kScanBlock) {
        Lanes low = load(y + i);
        Mask finite = ~Mask{};
        unsigned rises = 0;  // bit j: site i + j may begin a peak
        for (int j = 0; j < kScanBlock; j += kLanes) {
            const Lanes v = load(y + i + j);
            low = v < low ? v : low;
            const Mask rise = (v > load(y + i + j - 1)) & (v >= load(y + i + j + 1));
            for (int k = 0; k < kLanes; ++k) rises |= unsigned(rise[k] & 1) << (j + k);
            finite &= (v - v) == Lanes{};
        }
        double blockLow = low[0];
        for (int k = 1; k < kLanes; ++k) blockLow = low[k] < blockLow ? low[k] : blockLow;
        for (int k = 0; k < kLanes; ++k) scan.finite &= finite[k] != 0;
        if (blockLow < lowest) {
            lowest = blockLow;
            lowestBlock = i;
        }
        if (rises != 0) {
            starts.push_back(i);
            starts.push_back(int(rises));
        }
    }
    scan.tail = i;
    scan.finite &= (y[0] - y[0]) == 0.0;
    for (int k = scan.tail; k < n; ++k) scan.finite &= (y[k] - y[k]) == 0.0;
    if (!scan.finite) return scan;
    if (lowestBlock != 0) {
        scan.lowest = lowestBlock;
        while (!(y[scan.lowest] == lowest)) ++scan.lowest;
    }
    for (int k = scan.tail; k < n; ++k)
        if (y[k] < lowest) {
            lowest = y[k];
            scan.lowest = k;
        }
    return scan;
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

void FindProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks) {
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
