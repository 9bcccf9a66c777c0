#pragma once

#include <vector>

#include "model/lattice_level.h"

// The one pass over a ring profile that the peak finder starts with, built
// for each instruction set of the lattice step and chosen the way the step
// chooses (ring_scan.cpp).
namespace lattirune {

// What the pass finds on a ring y(0 ... n-1), n >= 3: whether every value is
// finite, the first of its lowest sites (the site std::min_element finds) and,
// for each block of sites 1 ... that holds the left end of a peak, its first
// site and the bits of the sites where one may begin (above the left
// neighbour, not below the right one), as pairs in `starts`. The sites after
// the last whole block are left to the caller, from `tail` on. When a value is
// not finite, `lowest` and `starts` mean nothing.
struct RingScan {
    bool finite = true;
    int lowest = 0;
    int tail = 1;
};

using RingScanner = RingScan (*)(const double* y, int n, std::vector<int>& starts);

RingScan scanRingBaseline(const double* y, int n, std::vector<int>& starts);
#if defined(__x86_64__)
RingScan scanRingAvx2(const double* y, int n, std::vector<int>& starts);
RingScan scanRingAvx512(const double* y, int n, std::vector<int>& starts);
#endif

// The pass of an available level; the baseline's for any other. Every level
// finds the same.
RingScanner ringScanner(LatticeLevel level);

}  // namespace lattirune
