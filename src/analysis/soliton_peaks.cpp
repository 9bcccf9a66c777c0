#include "analysis/soliton_peaks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/ring_scan.h"

namespace lattirune {

namespace {

// The sites of a non-empty profile that give its background.
void takeSample(std::span<const double> values, std::vector<double>& sample) {
    const std::size_t n = values.size();
    const std::size_t count = std::min<std::size_t>(n, kBackgroundSampleSites);
    sample.resize(count);
    for (std::size_t k = 0; k < count; ++k) sample[k] = values[(k * n) / count];
}

// The median of an odd count, the upper middle of an even one; reorders the sample.
double upperMedian(std::vector<double>& sample) {
    const auto middle = sample.begin() + std::ptrdiff_t(sample.size() / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    return *middle;
}

}  // namespace

double ProfileBackground(std::span<const double> values, std::vector<double>& sample) {
    if (values.empty()) return 0.0;
    takeSample(values, sample);
    return upperMedian(sample);
}

double ProfileSpread(std::span<const double> values, double background, std::vector<double>& sample) {
    if (values.empty()) return 0.0;
    takeSample(values, sample);
    for (double& value : sample) value = std::abs(value - background);
    return 1.4826 * upperMedian(sample);
}

namespace {

// Whether site i of y(0 ... n-1) may be the left end of a peak: above its
// left neighbour, not below its right one (a plateau goes on to the right).
inline bool risesTo(const double* y, int n, int i) {
    const double left = y[i == 0 ? n - 1 : i - 1];
    const double right = y[i + 1 == n ? 0 : i + 1];
    return y[i] > left && y[i] >= right;
}

// The peak whose left end is site `first` of the finite ring y, but for its
// position: `peak.position` holds how far the position lies from `first`, to
// which the caller adds where the scan from the lowest site meets `first`
// (placePeaks). The arithmetic of the position goes by the scan's index, so
// that the result does not depend on where the ring's numbering starts, and
// that index needs the lowest site, which is known only once the pass is
// over; the rest is worked out while the sites are still in the cache.
// Returns false when the site is no peak.
inline bool peakAt(const double* y, int n, int first, double background, SolitonPeak& peak) {
    const auto at = [y, n](int i) { return y[i >= n ? i - n : i]; };
    const double top = y[first];
    const double left = at(first + n - 1);
    // The plateau ends before the left neighbour comes round again (that
    // one is below top, as is the lowest site, which the scan from it would
    // stop at).
    int width = 1;
    while (width < n && at(first + width) == top) ++width;
    const double right = at(first + width);
    if (!(right < top)) return false;
    double offset;
    double window;
    if (width == 1) {
        offset = 0.5 * (left - right) / ((left - 2.0 * top) + right);
        window = (left + top) + right;
    } else {
        int middle = first + (width - 1) / 2;
        if (middle >= n) middle -= n;
        offset = 0.5 * (width - 1);
        window = (at(middle + n - 1) + top) + at(middle + 1);
    }
    const double amplitude = window - 3.0 * background;
    if (!(amplitude > 0.0)) return false;
    peak = {offset, amplitude};
    return true;
}

// What the peaks of one ring are gathered into while its pass goes on.
struct PeakGathering {
    const double* y = nullptr;
    int n = 0;
    double background = 0.0;
    std::vector<SolitonPeak>* peaks = nullptr;
    std::vector<int>* lefts = nullptr;  // the left end of each of `peaks`

    void take(int site) {
        SolitonPeak peak;
        if (!peakAt(y, n, site, background, peak)) return;
        peaks->push_back(peak);
        lefts->push_back(site);
    }
};

// The ring's pass hands over the blocks where peaks may begin a stretch at a
// time, while that stretch is still in the cache.
void takeBlocks(void* context, const std::vector<int>& starts) {
    PeakGathering& gathering = *static_cast<PeakGathering*>(context);
    for (std::size_t k = 0; k + 1 < starts.size(); k += 2) {
        for (unsigned rises = unsigned(starts[k + 1]); rises != 0; rises &= rises - 1)
            gathering.take(starts[k] + std::countr_zero(rises));
    }
}

// The pass over a ring, with the peaks of the blocks gathered as it goes and
// those of site 0 and of the sites after the blocks at its end.
RingScan gatherPeaks(const double* y, int n, double background, RingScanner scanRing, PeakScratch& scratch,
                     std::vector<SolitonPeak>& peaks) {
    peaks.clear();
    scratch.lefts.clear();
    PeakGathering gathering{y, n, background, &peaks, &scratch.lefts};
    const RingScan scan = scanRing(y, n, scratch.starts, {takeBlocks, &gathering});
    if (!scan.finite) return scan;
    if (risesTo(y, n, 0)) gathering.take(0);
    for (int site = scan.tail; site < n; ++site)
        if (risesTo(y, n, site)) gathering.take(site);
    return scan;
}

// Moves the gathered peaks to their positions, by the scan from the lowest
// site; returns the largest amplitude.
double placePeaks(int n, int lowest, const std::vector<int>& lefts, std::vector<SolitonPeak>& peaks) {
    double largest = 0.0;
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        const int first = lefts[k];
        // Where the scan that starts on the lowest site meets `first`.
        const int scanFirst = first >= lowest ? first - lowest : first + n - lowest;
        double position = scanFirst + peaks[k].position;
        position += lowest;
        if (position >= n) position -= n;
        peaks[k].position = position;
        largest = std::max(largest, peaks[k].amplitude);
    }
    return largest;
}

// Whether every value of a sample is finite.
bool allFinite(const std::vector<double>& sample) {
    return std::all_of(sample.begin(), sample.end(), [](double v) { return std::isfinite(v); });
}

void findProfilePeaks(std::span<const double> profile, const PeakRule& rule, PeakScratch& scratch,
                      std::vector<SolitonPeak>& peaks, RingScanner scanRing) {
    peaks.clear();
    const int n = static_cast<int>(profile.size());
    if (n < 3) return;

    std::span<const double> values = profile;
    // The background goes into the amplitudes, which are worked out during
    // the pass. A sample that is not finite tells of a ring that is not
    // either (and is kept out of the median's ordering).
    takeSample(values, scratch.sample);
    RingScan scan;
    scan.finite = allFinite(scratch.sample);
    double background = 0.0;
    if (scan.finite) {
        background = upperMedian(scratch.sample);
        scan = gatherPeaks(values.data(), n, background, scanRing, scratch, peaks);
    }
    if (!scan.finite) {
        // Values that are not finite read as 0: the ring is copied with them
        // replaced and scanned again.
        scratch.values.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const double v = profile[std::size_t(i)];
            scratch.values[std::size_t(i)] = std::isfinite(v) ? v : 0.0;
        }
        values = std::span<const double>(scratch.values.data(), std::size_t(n));
        background = ProfileBackground(values, scratch.sample);
        scan = gatherPeaks(values.data(), n, background, scanRing, scratch, peaks);
    }
    const double largest = placePeaks(n, scan.lowest, scratch.lefts, peaks);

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

namespace {

// Bit k set where cells[k] holds a ball, of 64 cells. Eight cells a load
// (the bytes in memory order, so on a little-endian machine): a byte's high
// bit is set, without a branch, where any of its bits is, and one
// multiplication gathers the eight high bits.
static_assert(std::endian::native == std::endian::little, "ballMask reads cells in little-endian words");
std::uint64_t ballMask(const std::uint8_t* cells) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kGather = 0x0002040810204081ull;  // byte k's high bit to bit 56 + k
    std::uint64_t mask = 0;
    for (std::size_t at = 0; at < 64; at += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, cells + at, 8);
        const std::uint64_t full = (((bytes & kLow7) + kLow7) | bytes) & kHigh;
        mask |= ((full * kGather) >> 56) << at;
    }
    return mask;
}

}  // namespace

void FindBallBlocks(std::span<const std::uint8_t> cells, std::vector<SolitonPeak>& peaks, bool ring) {
    peaks.clear();
    const std::size_t n = cells.size();
    const auto addBlock = [&peaks](std::size_t start, std::size_t end) {
        const double length = double(end - start);
        peaks.push_back({double(start) + 0.5 * (length - 1.0), length});
    };
    // A block starts at a ball after an empty box (or the row's start) and
    // ends at an empty box after a ball: edges alternate, start first.
    std::size_t start = 0;
    std::uint64_t previous = 0;           // the last word's last cell, as bit 0
    std::array<std::uint8_t, 64> tail{};  // the row's last cells, then empty boxes
    for (std::size_t base = 0; base < n; base += 64) {
        const std::uint8_t* word = cells.data() + base;
        if (n - base < 64) {
            std::copy(word, cells.data() + n, tail.begin());
            word = tail.data();
        }
        const std::uint64_t balls = ballMask(word);
        const std::uint64_t before = (balls << 1) | previous;
        const std::uint64_t starts = balls & ~before;
        for (std::uint64_t edges = starts | (~balls & before); edges != 0; edges &= edges - 1) {
            const std::size_t at = base + std::size_t(std::countr_zero(edges));
            if ((starts >> (at - base)) & 1)
                start = at;
            else
                addBlock(start, at);
        }
        previous = balls >> 63;
    }
    // The empty boxes after a row that ends within a word end its last block;
    // one that fills its last word ends on the word's last box.
    if (previous != 0) addBlock(start, n);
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
