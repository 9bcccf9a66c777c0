#pragma once

// Doubles a vector at a time: loads, stores and the arithmetic the lattice
// step and the ring's scan share, for each instruction set a level is built
// for. A file built with a level's flags (-mavx2, -mavx512f) sees that
// level's lanes and the narrower ones. Everything here has internal
// linkage, so that a copy built with wider flags can never stand in for one
// built for a processor without them.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__) || defined(__AVX512F__)
#include <immintrin.h>
#endif

namespace lattirune {
namespace {

#if defined(__SSE2__)
struct Sse2Lanes {
    using Vector = __m128d;
    static constexpr int kWidth = 2;
    static Vector load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm_set1_pd(x); }
    static Vector zero() { return _mm_setzero_pd(); }
    static Vector add(Vector x, Vector y) { return _mm_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm_mul_pd(x, y); }
};
#endif

#if defined(__AVX2__)
struct Avx2Lanes {
    using Vector = __m256d;
    static constexpr int kWidth = 4;
    static Vector load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm256_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm256_set1_pd(x); }
    static Vector zero() { return _mm256_setzero_pd(); }
    static Vector add(Vector x, Vector y) { return _mm256_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm256_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm256_mul_pd(x, y); }
};
#endif

#if defined(__AVX512F__)
struct Avx512Lanes {
    using Vector = __m512d;
    static constexpr int kWidth = 8;
    static Vector load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm512_storeu_pd(p, v); }
    static Vector broadcast(double x) { return _mm512_set1_pd(x); }
    static Vector zero() { return _mm512_setzero_pd(); }
    static Vector add(Vector x, Vector y) { return _mm512_add_pd(x, y); }
    static Vector sub(Vector x, Vector y) { return _mm512_sub_pd(x, y); }
    static Vector mul(Vector x, Vector y) { return _mm512_mul_pd(x, y); }
};
#endif

}  // namespace
}  // namespace lattirune
