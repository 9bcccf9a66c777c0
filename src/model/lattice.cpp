#include "model/lattice.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

namespace lattirune {

namespace {

// The faults that end a step. Underflow (values sinking into subnormals or to
// zero) and inexact results are ordinary arithmetic and never count.
constexpr int kFaultFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// Coefficients of one call, read once. `linear` is coefB or 1/n, `constant`
// is 0, coefC or exp(-k): the same values the per-site formula would compute,
// so hoisting them changes no bit of the result.
struct Coefficients {
    double quadratic = 0.0;
    double linear = 0.0;
    double constant = 0.0;
    double sign = 1.0;
};

// d = s*((A + B) + C)*(yL - yR) with A = (a*y)*y and B = b*y. A switched-off
// term is the literal 0.0 rather than a zero coefficient: 0*y is -0 for
// negative y and NaN for infinite y, and either would change the sum.
template <bool kUseA, bool kUseB>
inline double increment(const Coefficients& k, double yL, double y, double yR) {
    const double a = kUseA ? (k.quadratic * y) * y : 0.0;
    const double b = kUseB ? k.linear * y : 0.0;
    return k.sign * ((a + b) + k.constant) * (yL - yR);
}

// New values of all n sites into next. The ring's two end sites are split off
// so that the interior loop has plain neighbours and can be vectorised; every
// site still sees exactly the operations of the formula above.
template <bool kUseA, bool kUseB>
void computeNext(const Coefficients& k, const double* __restrict y, double* __restrict next,
                 int n) {
    if (n <= 0)
        return;
    if (n < 3) {
        // One or two sites: both neighbours of a site are the same site.
        for (int i = 0; i < n; ++i) {
            const int left = i == 0 ? n - 1 : i - 1;
            const int right = i == n - 1 ? 0 : i + 1;
            next[i] = y[i] + increment<kUseA, kUseB>(k, y[left], y[i], y[right]);
        }
        return;
    }
    next[0] = y[0] + increment<kUseA, kUseB>(k, y[n - 1], y[0], y[1]);
    for (int i = 1; i < n - 1; ++i)
        next[i] = y[i] + increment<kUseA, kUseB>(k, y[i - 1], y[i], y[i + 1]);
    next[n - 1] = y[n - 1] + increment<kUseA, kUseB>(k, y[n - 2], y[n - 1], y[0]);
}

// Copies the step's result back, setting every value that is not >= 0
// (negative, or not a number) to 0.
void copyClamped(const double* __restrict next, double* __restrict y, int n) {
    for (int i = 0; i < n; ++i) {
        const double v = next[i];
        y[i] = v >= 0.0 ? v : 0.0;
    }
}

StepFault pendingFault() {
    const int raised = std::fetestexcept(kFaultFlags);
    // A division by zero is reported first: its infinity is what overflows or
    // turns invalid further on.
    if (raised & FE_DIVBYZERO)
        return StepFault::DivisionByZero;
    if (raised & FE_OVERFLOW)
        return StepFault::Overflow;
    if (raised & FE_INVALID)
        return StepFault::Invalid;
    return StepFault::None;
}

template <bool kUseA, bool kUseB>
StepFault runSteps(ModelState& state, const Coefficients& k, int n) {
    for (std::int32_t step = 0; step < state.stepsPerTick; ++step) {
        // The count wraps like the 32-bit counter it is instead of overflowing.
        state.tickCount =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(state.tickCount) + 1u);
        computeNext<kUseA, kUseB>(k, state.profile, state.nextProfile, n);
        // Flags raised by this step's increments (or by the coefficients, on
        // the first step) abandon it before anything is copied back.
        if (const StepFault fault = pendingFault(); fault != StepFault::None)
            return fault;
        if (state.allowNegative) {
            std::memcpy(state.profile, state.nextProfile, sizeof(double) * std::size_t(n));
        } else {
            copyClamped(state.nextProfile, state.profile, n);
            // Comparing a NaN signals "invalid"; that is the clamp doing its
            // job, not a fault of the next step.
            if (std::fetestexcept(FE_INVALID))
                std::feclearexcept(FE_INVALID);
        }
    }
    return StepFault::None;
}

}  // namespace

const char* describe(StepFault fault) {
    switch (fault) {
    case StepFault::None:
        return "";
    case StepFault::Overflow:
        return "The lattice step overflowed: a value grew beyond the range of a double.";
    case StepFault::DivisionByZero:
        return "The lattice step divided by zero: in small-c mode n must not be 0.";
    case StepFault::Invalid:
        return "The lattice step hit an invalid operation: a result was not a number "
               "(such as infinity minus infinity, or zero times infinity).";
    }
    return "";
}

std::int32_t RingIndex(const ModelState& state, std::int32_t i) {
    const std::int32_t n = state.pointCount;
    if (i < 0)
        return i + n;
    if (i >= n)
        return i - n;
    return i;
}

StepFault LatticeStep(ModelState& state) {
    if (state.stepsPerTick <= 0)
        return StepFault::None;
    // pointCount is held within 1 ... 1024 by its writers; the clamp only keeps
    // a bad value from reaching past the arrays.
    const int n = siteCount(state);

    // The caller's exception flags are put back afterwards: the flags raised in
    // here (inexact, underflow) are nobody else's business.
    std::fexcept_t callerFlags;
    std::fegetexceptflag(&callerFlags, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);

    Coefficients k;
    k.quadratic = state.coefA;
    k.sign = static_cast<double>(state.flowSign);
    // Only the coefficients that the formula uses are computed, so that 1/0
    // with the b term switched off is no fault, as it would not be per site.
    if (!state.dropB)
        k.linear = state.smallCMode ? 1.0 / static_cast<double>(state.nDivisor) : state.coefB;
    if (!state.dropC)
        k.constant = state.smallCMode ? std::exp(-static_cast<double>(state.kExponent))
                                      : state.coefC;

    StepFault fault;
    if (state.dropA)
        fault = state.dropB ? runSteps<false, false>(state, k, n)
                            : runSteps<false, true>(state, k, n);
    else
        fault = state.dropB ? runSteps<true, false>(state, k, n)
                            : runSteps<true, true>(state, k, n);

    std::fesetexceptflag(&callerFlags, FE_ALL_EXCEPT);
    return fault;
}

}  // namespace lattirune
