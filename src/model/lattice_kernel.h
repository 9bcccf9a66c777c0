#pragma once

#include <cstdint>

#include "model/lattice_level.h"

namespace lattirune {

// One run of lattice steps as the per-instruction-set kernels see it. The
// coefficients are already worked out and the fault checks are the caller's:
// a kernel only sweeps rows.
//
// Each row is laid out with a ghost cell on either side: row[-1] holds a copy
// of row[n - 1] and row[n] a copy of row[0], so that every site, the two at
// the ring's seam included, reads its neighbours at i - 1 and i + 1.
struct KernelJob {
    double* rows[2] = {};        // site 0 of two rows; rows[0] holds the start values
    std::int32_t siteCount = 0;  // n, 1 ... kLargestRing
    std::int32_t steps = 0;      // steps to run, >= 1; the result ends in rows[steps % 2]
    double quadratic = 0.0;      // a
    double linear = 0.0;         // b, or 1/n in small-c mode
    double constant = 0.0;       // c, exp(-k) in small-c mode, or 0 with the term off
    double sign = 1.0;           // s, the flow direction
    bool useQuadratic = true;    // false: the a*y^2 term is the literal 0.0
    bool useLinear = true;       // false: the b*y term is the literal 0.0
    bool clamp = true;           // values not >= 0 become 0 after each step
    // false: the rows are a stretch of a longer ring, sites lo ... lo+n-1 of
    // it, and row[-1] and row[n] are the neighbouring sites themselves, which
    // the kernel neither fills nor writes. Such a job runs one step.
    bool wholeRing = true;
};

// Runs job.steps steps from rows[0], alternating between the two rows, and
// fills the ghost cells of rows[0] itself (of a whole ring). Raises every floating-point flag
// that the steps' arithmetic raises. The clamp may add "invalid" where it
// meets a NaN (the baseline's comparison signals; the wider levels compare
// quietly), so "invalid" after a run is a fault only if a replay without the
// clamp confirms it.
using LatticeKernel = void (*)(const KernelJob& job);

void runLatticeStepsBaseline(const KernelJob& job);
#if defined(__x86_64__)
void runLatticeStepsAvx2(const KernelJob& job);
void runLatticeStepsAvx512(const KernelJob& job);
#endif

// The kernel of an available level; the baseline's for any other.
LatticeKernel latticeKernel(LatticeLevel level);

}  // namespace lattirune
