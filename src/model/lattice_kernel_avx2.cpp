// The lattice sweep with four sites per instruction. Built with -mavx2 and
// run only where the processor has it; without that flag (another
// architecture) this file is empty.

#if defined(__AVX2__)

#include <immintrin.h>

#include "model/lattice_kernel_body.h"

namespace lattirune {

namespace {

struct Avx2Ops {
    using Vector = __m256d;
    static constexpr int kWidth = 4;
    static Vector load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm256_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm256_set1_pd(x); }
    static Vector add(Vector x, Vector y) { return _mm256_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm256_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm256_mul_pd(x, y); }
    static Vector keepNonNegative(Vector v) {
        return _mm256_and_pd(v, _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GE_OQ));
    }
};

}  // namespace

void runLatticeStepsAvx2(const KernelJob& job) { kernel::runLatticeSteps<Avx2Ops>(job); }

}  // namespace lattirune

#endif
