// The lattice sweep with eight sites per instruction. Built with -mavx512f
// and run only where the processor has it; without that flag (another
// architecture) this file is empty.

#if defined(__AVX512F__)

#include "model/lattice_kernel_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

struct Avx512Ops : Avx512Lanes {
    static Vector keepNonNegative(Vector v) {
        return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ), v);
    }
};

}  // namespace

void runLatticeStepsAvx512(const KernelJob& job) { kernel::runLatticeSteps<Avx512Ops>(job); }

}  // namespace lattirune

#endif
