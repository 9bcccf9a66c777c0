#pragma once

// The ring's scan, written once over the vector operations of an instruction
// set (the Ops of ring_scan_baseline.cpp, ring_scan_avx2.cpp and
// ring_scan_avx512.cpp) and built in each of those files with its flags.
//
// Ops holds:
//   Vector, kWidth (doubles to a vector), kBlock (sites to a block: a multiple
//   of kWidth, at most 32, so that a block's bits fit a word of `starts`);
//   load(p), broadcast(x), zero(), store(p, v), add(a, b), sub(a, b),
//   orBits(a, b);
//   min(a, b): a < b ? a : b in every lane (the order of the x86 minimum);
//   rises(v, left, right): bit k set where v > left and v >= right in lane k;
//   keepLower(low, lows, sites, site): lanes of `low` below those of `lows`
//     take its value into `lows` and `site` into `sites`;
//   anyNaN(v): whether a lane holds a NaN.

#include <limits>
#include <vector>

#include "analysis/ring_scan.h"

namespace lattirune::ringscan {

template <class Ops>
RingScan scanRing(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor) {
    using Vector = typename Ops::Vector;
    constexpr int kWidth = Ops::kWidth;
    constexpr int kBlock = Ops::kBlock;
    static_assert(kBlock % kWidth == 0 && kBlock <= 32 && kScanStretch % kBlock == 0);
    RingScan scan;
    starts.clear();
    // v - v is a zero for a finite v and a NaN otherwise, and so is any
    // bitwise or of such differences: one test at the end covers the ring.
    Vector spoilt = Ops::zero();
    // Lane by lane, the lowest value so far and the first site of the block
    // where it first showed (0, site 0's own number, until a value goes
    // below site 0's). Only strictly lower values replace a lane's, so the
    // earliest of equal lowest values stays, as std::min_element keeps it.
    Vector lows = Ops::broadcast(y[0]);
    Vector lowSites = Ops::zero();
    // Blocks of interior sites, whose neighbours need no wrapping.
    int i = 1;
    // Site i in every lane, counted on in the vector (exact: n < 2^53).
    Vector site = Ops::broadcast(1.0);
    const Vector blockSites = Ops::broadcast(double(kBlock));
    const int blocksEnd = n - kBlock;  // a block may start before this site
    for (int stretch = i; i < blocksEnd; stretch += kScanStretch) {
        const int stretchEnd = stretch + kScanStretch < blocksEnd ? stretch + kScanStretch : blocksEnd;
        for (; i < stretchEnd; i += kBlock) {
            Vector low = Ops::load(y + i);
            unsigned rises = 0;  // bit j: site i + j may begin a peak
            for (int j = 0; j < kBlock; j += kWidth) {
                const Vector v = Ops::load(y + i + j);
                low = Ops::min(v, low);
                rises |= Ops::rises(v, Ops::load(y + i + j - 1), Ops::load(y + i + j + 1)) << j;
                spoilt = Ops::orBits(spoilt, Ops::sub(v, v));
            }
            Ops::keepLower(low, lows, lowSites, site);
            site = Ops::add(site, blockSites);
            if (rises != 0) {
                starts.push_back(i);
                starts.push_back(int(rises));
            }
        }
        if (!starts.empty()) {
            visitor.visit(visitor.context, starts);
            starts.clear();
        }
    }
    scan.tail = i;
    scan.finite = !Ops::anyNaN(spoilt) && (y[0] - y[0]) == 0.0;
    for (int k = scan.tail; k < n; ++k) scan.finite &= (y[k] - y[k]) == 0.0;
    if (!scan.finite) return scan;

    // The lowest value of the lanes, and the first block that holds it.
    double laneLows[kWidth];
    double laneSites[kWidth];
    Ops::store(laneLows, lows);
    Ops::store(laneSites, lowSites);
    double lowest = laneLows[0];
    for (int k = 1; k < kWidth; ++k) lowest = laneLows[k] < lowest ? laneLows[k] : lowest;
    int block = std::numeric_limits<int>::max();
    for (int k = 0; k < kWidth; ++k)
        if (laneLows[k] == lowest && int(laneSites[k]) < block) block = int(laneSites[k]);
    scan.lowest = block;
    while (!(y[scan.lowest] == lowest)) ++scan.lowest;
    for (int k = scan.tail; k < n; ++k)
        if (y[k] < lowest) {
            lowest = y[k];
            scan.lowest = k;
        }
    return scan;
}

}  // namespace lattirune::ringscan
