// The ring's scan with eight sites per instruction. Built with -mavx512f and
// run only where the processor has it; without that flag (another
// architecture) this file is empty.

#if defined(__AVX512F__)

#include "analysis/ring_scan_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

struct Avx512Ops : Avx512Lanes {
    // Wide blocks share the work done once a block (its lowest value, its
    // bits kept) among more sites.
    static constexpr int kBlock = 32;
    static constexpr __mmask8 kAll = 0xff;
    // AVX-512F has the bitwise or of integers only (that of doubles is DQ's).
    static Vector orBits(Vector a, Vector b) {
        return _mm512_castsi512_pd(_mm512_or_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
    }
    // The minimum under a full mask: GCC 12 takes the plain one's undefined
    // pass-through for an uninitialised value (-Wmaybe-uninitialized).
    static Vector min(Vector a, Vector b) { return _mm512_maskz_min_pd(kAll, a, b); }
    // Signalling comparisons, as the scalar > and >= of the sites after the blocks.
    static unsigned rises(Vector v, Vector left, Vector right) {
        return unsigned(
            _mm512_mask_cmp_pd_mask(_mm512_cmp_pd_mask(v, left, _CMP_GT_OS), v, right, _CMP_GE_OS));
    }
    static void keepLower(Vector low, Vector& lows, Vector& sites, Vector site) {
        const __mmask8 lower = _mm512_cmp_pd_mask(low, lows, _CMP_LT_OS);
        lows = min(low, lows);
        sites = _mm512_mask_mov_pd(sites, lower, site);
    }
    static bool anyNaN(Vector v) { return _mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q) != 0; }
};

}  // namespace

RingScan scanRingAvx512(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor) {
    return ringscan::scanRing<Avx512Ops>(y, n, starts, visitor);
}

}  // namespace lattirune

#endif
