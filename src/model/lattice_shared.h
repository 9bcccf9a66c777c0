#pragma once

#include "model/lattice_kernel.h"

namespace lattirune {

// Rings at least this long may have each step's sweep shared among threads:
// below it a step is too short to repay waking them.
inline constexpr int kParallelRing = 100000;

// Threads a step of an n-site ring uses when asked for `requested` (0: one
// per core): 1 below kParallelRing, and never so many that a thread's stretch
// is shorter than 16384 sites.
int stepThreadCount(int n, int requested);

// Runs job.steps steps of the whole ring as kernel(job) does, each step's
// sweep split into `threads` stretches, one per thread, that meet at a
// barrier before the next step. Every site's new value comes from the old row
// alone and by the same arithmetic, so the rows end bit for bit as with one
// thread. The floating-point flags raised by the other threads' arithmetic
// are raised on the calling thread too, so the caller's check of them sees
// every site.
void runLatticeStepsShared(const KernelJob& job, LatticeKernel kernel, int threads);

}  // namespace lattirune
