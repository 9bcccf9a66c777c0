// The ring's scan with four sites per instruction. Built with -mavx2 and run
// only where the processor has it; without that flag (another architecture)
// this file is empty.

#if defined(__AVX2__)

#include <immintrin.h>

#include "analysis/ring_scan_body.h"

namespace lattirune {

namespace {

struct Avx2Ops {
    using Vector = __m256d;
    static constexpr int kWidth = 4;
    // Wide blocks share the work done once a block (its lowest value, its
    // bits kept) among more sites.
    static constexpr int kBlock = 32;
    static Vector load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm256_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm256_set1_pd(x); }
    static Vector zero() { return _mm256_setzero_pd(); }
    static Vector add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
    static Vector sub(Vector a, Vector b) { return _mm256_sub_pd(a, b); }
    static Vector orBits(Vector a, Vector b) { return _mm256_or_pd(a, b); }
    static Vector min(Vector a, Vector b) { return _mm256_min_pd(a, b); }
    // Signalling comparisons, as the scalar > and >= of the sites after the blocks.
    static unsigned rises(Vector v, Vector left, Vector right) {
        return unsigned(_mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(v, left, _CMP_GT_OS), _mm256_cmp_pd(v, right, _CMP_GE_OS))));
    }
    static void keepLower(Vector low, Vector& lows, Vector& sites, Vector site) {
        const Vector lower = _mm256_cmp_pd(low, lows, _CMP_LT_OS);
        lows = _mm256_min_pd(low, lows);
        sites = _mm256_blendv_pd(sites, site, lower);
    }
    static bool anyNaN(Vector v) { return _mm256_movemask_pd(_mm256_cmp_pd(v, v, _CMP_UNORD_Q)) != 0; }
};

}  // namespace

RingScan scanRingAvx2(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor) {
    return ringscan::scanRing<Avx2Ops>(y, n, starts, visitor);
}

}  // namespace lattirune

#endif
