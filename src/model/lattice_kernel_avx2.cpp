// The lattice sweep with four sites per instruction. Built with -mavx2 and
// run only where the processor has it; without that flag (another
// architecture) this file is empty.

#if defined(__AVX2__)

#include "model/lattice_kernel_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

struct Avx2Ops : Avx2Lanes {
    static Vector keepNonNegative(Vector v) {
        return _mm256_and_pd(v, _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GE_OQ));
    }
};

}  // namespace

void runLatticeStepsAvx2(const KernelJob& job) { kernel::runLatticeSteps<Avx2Ops>(job); }

}  // namespace lattirune

#endif
