// The lattice sweep with eight sites per instruction. Built with -mavx512f
// and run only where the processor has it; without that flag (another
// architecture) this file is empty.

#if defined(__AVX512F__)

#include <immintrin.h>

#include "model/lattice_kernel_body.h"

namespace lattirune {

namespace {

struct Avx512Ops {
    using Vector = __m512d;
    static constexpr int kWidth = 8;
    static Vector load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm512_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm512_set1_pd(x); }
    static Vector add(Vector x, Vector y) { return _mm512_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm512_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm512_mul_pd(x, y); }
    static Vector keepNonNegative(Vector v) {
        return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ), v);
    }
};

}  // namespace

void runLatticeStepsAvx512(const KernelJob& job) { kernel::runLatticeSteps<Avx512Ops>(job); }

}  // namespace lattirune

#endif
