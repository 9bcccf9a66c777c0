// The lattice sweep for every processor of the target: two sites per
// instruction with SSE2, which all of x86-64 has; one at a time elsewhere.

#include "model/lattice_kernel_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

#if defined(__SSE2__)
struct Sse2Ops : Sse2Lanes {
    // SSE2 has no quiet "greater or equal", and building one costs a third of
    // the sweep. This comparison raises "invalid" on a NaN, which the caller
    // takes for a possible fault and settles by replaying the steps.
    static Vector keepNonNegative(Vector v) { return _mm_and_pd(v, _mm_cmple_pd(_mm_setzero_pd(), v)); }
};
using BaselineOps = Sse2Ops;
#else
struct PlainTag {};
using BaselineOps = kernel::ScalarLane<PlainTag>;
#endif

}  // namespace

void runLatticeStepsBaseline(const KernelJob& job) { kernel::runLatticeSteps<BaselineOps>(job); }

}  // namespace lattirune
