// The lattice sweep for every processor of the target: two sites per
// instruction with SSE2, which all of x86-64 has; one at a time elsewhere.

#include "model/lattice_kernel_body.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lattirune {

namespace {

#if defined(__SSE2__)
struct Sse2Ops {
    using Vector = __m128d;
    static constexpr int kWidth = 2;
    static Vector load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm_set1_pd(x); }
    static Vector add(Vector x, Vector y) { return _mm_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm_mul_pd(x, y); }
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
