#pragma once

// The sweep shared by every instruction-set level. Each kernel file defines
// its vector operations in an anonymous namespace and instantiates
// runLatticeSteps<Ops> with them; it is compiled with its own -m flags.
//
// Everything here is a template on Ops, so every instance has internal
// linkage: an AVX-512 copy can never be merged with, and stand in for, the
// baseline copy of the same function. For the same reason nothing from the
// standard library is called in here (an inline std function is one shared
// symbol, whichever file's flags it was compiled with).
//
// An Ops type provides: Vector, kWidth, load, store, broadcast, add, sub,
// mul, and keepNonNegative (v if v >= 0, else +0; NaN gives +0).

#include "model/lattice_kernel.h"

namespace lattirune::kernel {

// One double at a time with the operations of a level's Ops: the sites of a
// ring shorter than one vector.
template <class Ops>
struct ScalarLane {
    using Vector = double;
    static constexpr int kWidth = 1;
    static double load(const double* p) { return *p; }
    static void store(double* p, double v) { *p = v; }
    static double broadcast(double x) { return x; }
    static double add(double x, double y) { return x + y; }
    static double sub(double x, double y) { return x - y; }
    static double mul(double x, double y) { return x * y; }
    // The builtin is the quiet comparison; a plain >= signals on NaN.
    static double keepNonNegative(double v) { return __builtin_isgreaterequal(v, 0.0) ? v : 0.0; }
};

// The job's coefficients, one copy per lane.
template <class Ops>
struct Lanes {
    typename Ops::Vector quadratic;
    typename Ops::Vector linear;
    typename Ops::Vector constant;
    typename Ops::Vector sign;
    typename Ops::Vector zero;

    explicit Lanes(const KernelJob& job)
        : quadratic(Ops::broadcast(job.quadratic)),
          linear(Ops::broadcast(job.linear)),
          constant(Ops::broadcast(job.constant)),
          sign(Ops::broadcast(job.sign)),
          zero(Ops::broadcast(0.0)) {}
};

// The new value of the sites at p[0 .. kWidth-1], in the fixed order
// y + s*((A + B) + C)*(yL - yR) with A = (a*y)*y and B = b*y. A term that is
// switched off is the literal 0.0, never a zero coefficient: 0*y is -0 for
// negative y and NaN for infinite y. With s = 1 the product s*X is X itself
// (X is a sum, so never a signalling NaN), and the multiplication is skipped.
template <class Ops, bool kUseA, bool kUseB, bool kClamp, bool kUnitSign>
[[gnu::always_inline]] inline typename Ops::Vector newValue(const Lanes<Ops>& k, const double* p) {
    using Vector = typename Ops::Vector;
    const Vector left = Ops::load(p - 1);
    const Vector y = Ops::load(p);
    const Vector right = Ops::load(p + 1);
    Vector a = k.zero;
    if constexpr (kUseA) a = Ops::mul(Ops::mul(k.quadratic, y), y);
    Vector b = k.zero;
    if constexpr (kUseB) b = Ops::mul(k.linear, y);
    Vector factor = Ops::add(Ops::add(a, b), k.constant);
    if constexpr (!kUnitSign) factor = Ops::mul(k.sign, factor);
    const Vector next = Ops::add(y, Ops::mul(factor, Ops::sub(left, right)));
    if constexpr (kClamp)
        return Ops::keepNonNegative(next);
    else
        return next;
}

template <class Ops>
[[gnu::always_inline]] inline void fillGhostCells(double* row, int n) {
    row[-1] = row[n - 1];
    row[n] = row[0];
}

// One sweep from `in` to `out`. The last, partial vector is moved back to end
// at site n - 1: it recomputes a few sites from the same inputs, which gives
// the same values and raises no flag that those sites had not raised already,
// where lanes past the ring would compute with whatever lies there.
template <class Ops, bool kUseA, bool kUseB, bool kClamp, bool kUnitSign>
[[gnu::always_inline]] inline void sweep(const Lanes<Ops>& k, const double* in, double* out, int n) {
    constexpr int kWidth = Ops::kWidth;
    int i = 0;
    for (; i + 2 * kWidth <= n; i += 2 * kWidth) {
        Ops::store(out + i, newValue<Ops, kUseA, kUseB, kClamp, kUnitSign>(k, in + i));
        Ops::store(out + i + kWidth, newValue<Ops, kUseA, kUseB, kClamp, kUnitSign>(k, in + i + kWidth));
    }
    if (i + kWidth <= n) {
        Ops::store(out + i, newValue<Ops, kUseA, kUseB, kClamp, kUnitSign>(k, in + i));
        i += kWidth;
    }
    if (i < n)
        Ops::store(out + (n - kWidth), newValue<Ops, kUseA, kUseB, kClamp, kUnitSign>(k, in + (n - kWidth)));
}

template <class Ops, bool kUseA, bool kUseB, bool kClamp, bool kUnitSign>
void runVariant(const KernelJob& job) {
    const int n = job.siteCount;
    double* in = job.rows[0];
    double* out = job.rows[1];
    if (job.wholeRing) fillGhostCells<Ops>(in, n);
    const Lanes<Ops> vectorLanes(job);
    const Lanes<ScalarLane<Ops>> scalarLanes(job);
    for (std::int32_t step = 0; step < job.steps; ++step) {
        if (n >= Ops::kWidth)
            sweep<Ops, kUseA, kUseB, kClamp, kUnitSign>(vectorLanes, in, out, n);
        else
            sweep<ScalarLane<Ops>, kUseA, kUseB, kClamp, kUnitSign>(scalarLanes, in, out, n);
        if (job.wholeRing) fillGhostCells<Ops>(out, n);
        double* const done = out;
        out = in;
        in = done;
    }
}

// Turns the job's switches into template arguments, one at a time, so that
// the sweep carries no test of them.
template <class Ops, bool kUseA, bool kUseB, bool kClamp>
void chooseSign(const KernelJob& job) {
    if (job.sign == 1.0)
        runVariant<Ops, kUseA, kUseB, kClamp, true>(job);
    else
        runVariant<Ops, kUseA, kUseB, kClamp, false>(job);
}

template <class Ops, bool kUseA, bool kUseB>
void chooseClamp(const KernelJob& job) {
    if (job.clamp)
        chooseSign<Ops, kUseA, kUseB, true>(job);
    else
        chooseSign<Ops, kUseA, kUseB, false>(job);
}

template <class Ops, bool kUseA>
void chooseLinear(const KernelJob& job) {
    if (job.useLinear)
        chooseClamp<Ops, kUseA, true>(job);
    else
        chooseClamp<Ops, kUseA, false>(job);
}

template <class Ops>
void runLatticeSteps(const KernelJob& job) {
    if (job.useQuadratic)
        chooseLinear<Ops, true>(job);
    else
        chooseLinear<Ops, false>(job);
}

}  // namespace lattirune::kernel
