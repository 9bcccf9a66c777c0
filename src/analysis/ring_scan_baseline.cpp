// The ring's scan for every processor of the target: two sites per
// instruction with SSE2, which all of x86-64 has; one at a time elsewhere.

#include "analysis/ring_scan_body.h"
#include "model/vector_lanes.h"

namespace lattirune {

namespace {

#if defined(__SSE2__)
struct BaselineOps : Sse2Lanes {
    static constexpr int kBlock = 16;
    static Vector orBits(Vector a, Vector b) { return _mm_or_pd(a, b); }
    static Vector min(Vector a, Vector b) { return _mm_min_pd(a, b); }
    static unsigned rises(Vector v, Vector left, Vector right) {
        return unsigned(_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(v, left), _mm_cmpge_pd(v, right))));
    }
    static void keepLower(Vector low, Vector& lows, Vector& sites, Vector site) {
        const Vector lower = _mm_cmplt_pd(low, lows);
        lows = _mm_min_pd(low, lows);
        sites = _mm_or_pd(_mm_and_pd(lower, site), _mm_andnot_pd(lower, sites));
    }
    static bool anyNaN(Vector v) { return _mm_movemask_pd(_mm_cmpunord_pd(v, v)) != 0; }
};
#else
// One site at a time, with the same order of the minimum as the vector levels.
struct BaselineOps {
    using Vector = double;
    static constexpr int kWidth = 1;
    static constexpr int kBlock = 16;
    static Vector load(const double* p) { return *p; }
    static void store(double* p, Vector v) { *p = v; }
    static Vector broadcast(double x) { return x; }
    static Vector zero() { return 0.0; }
    static Vector add(Vector a, Vector b) { return a + b; }
    static Vector sub(Vector a, Vector b) { return a - b; }
    // A NaN stays a NaN (the sum of a NaN and anything), a zero a zero.
    static Vector orBits(Vector a, Vector b) { return a + b; }
    static Vector min(Vector a, Vector b) { return a < b ? a : b; }
    static unsigned rises(Vector v, Vector left, Vector right) { return v > left && v >= right ? 1u : 0u; }
    static void keepLower(Vector low, Vector& lows, Vector& sites, Vector site) {
        if (low < lows) {
            lows = low;
            sites = site;
        }
    }
    static bool anyNaN(Vector v) { return v != v; }
};
#endif

}  // namespace

RingScan scanRingBaseline(const double* y, int n, std::vector<int>& starts, ScanVisitor visitor) {
    return ringscan::scanRing<BaselineOps>(y, n, starts, visitor);
}

}  // namespace lattirune
