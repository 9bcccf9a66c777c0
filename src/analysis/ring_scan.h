#pragma once

#include <vector>

#include "model/lattice_level.h"

// The one pass over a ring profile that the peak finder starts with, built
// for each instruction set of the lattice step and chosen the way the step
// chooses (ring_scan.cpp).
namespace lattirune {

// What the pass finds on a ring y(0 ... n-1), n >= 3: whether every value is
// finite and the first of its lowest sites (the site std::min_element finds).
// On the way, for each block of sites 1 ... that holds the left end of a peak,
// it hands `visit` the block's first site and the bits of the sites where one
// may begin (above the left neighbour, not below the right one), as pairs in
// `starts`, a stretch of kScanStretch sites at a time: the caller looks at
// those sites while they are still in the cache. The sites after the last
// whole block are left to the caller, from `tail` on. When a value is not
// finite, `lowest` and what `visit` was given mean nothing.
struct RingScan {
    bool finite = true;
    int lowest = 0;
    int tail = 1;
};

// Sites of a stretch: 16 KiB of doubles, well inside the first-level cache.
inline constexpr int kScanStretch = 2048;

struct ScanVisitor {
    void (*visit)(void* context, const std::vector<int>& starts) = nullptr;
    void* context = nullptr;
};

using RingScanner = RingScan (*)(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor);

RingScan scanRingBaseline(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor);
#if defined(__x86_64__)
RingScan scanRingAvx2(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor);
RingScan scanRingAvx512(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor);
#endif

// The pass of an available level; the baseline's for any other. Every level
// finds the same.
RingScanner ringScanner(LatticeLevel level);

}  // namespace lattirune
