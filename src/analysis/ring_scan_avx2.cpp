// The ring's scan with four sites per instruction. Built with -mavx2 and run
// only where the processor has it; without that flag (another architecture)
// this file is empty.

#if defined(__AVX2__)

#include "analysis/ring_scan_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

struct Avx2Ops : Avx2Lanes {
    // Wide blocks share the work done once a block (its lowest value, its
    // bits kept) among more sites.
    static constexpr int kBlock = 32;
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
