#include "model/lattice.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "model/lattice_kernel.h"
#include "model/lattice_level.h"
#include "model/lattice_shared.h"

// WebAssembly keeps no floating-point exception flags and Emscripten's
// <cfenv> names none: there a step never reports a fault, and a run that
// overflows is stopped by the blow-up of its sum instead.
#if defined(__EMSCRIPTEN__) && !defined(FE_INVALID)
#define FE_INVALID 0
#define FE_DIVBYZERO 0
#define FE_OVERFLOW 0
#endif

namespace lattirune {

double linearCoefficientUsed(const ModelState& state) {
    return state.smallCMode ? 1.0 / static_cast<double>(state.nDivisor) : state.coefB;
}

namespace {

// exp(-k), remembered for the last k on this thread, as a run asks for the same
// k call after call. Only a finite value is kept, so that an exp that
// overflows is worked out, and raises its flag, every time. exp(-0) is 1.
double expOfMinus(std::int32_t k) {
    thread_local std::int32_t lastK = 0;
    thread_local double lastValue = 1.0;
    if (k == lastK) return lastValue;
    const double value = std::exp(-static_cast<double>(k));
    if (std::isfinite(value)) {
        lastK = k;
        lastValue = value;
    }
    return value;
}

}  // namespace

double constantCoefficientUsed(const ModelState& state) {
    return state.smallCMode ? expOfMinus(state.kExponent) : state.coefC;
}

namespace {

// The faults that end a step. Underflow (values sinking into subnormals or to
// zero) and inexact results are ordinary arithmetic and never count.
constexpr int kFaultFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// The scopes alive on this thread, and the flags the outermost one found.
thread_local int t_flagScopes = 0;
thread_local std::fexcept_t t_scopeCallerFlags;

// Two rows for the kernels, each with its ghost cells (see KernelJob). Site 0
// of a row sits on a 64-byte boundary; the ghost cell before it is the last
// double of the lead. Rows of up to kSiteCapacity sites live on the stack of
// one call (16 KB), so that engines on other threads each have their own;
// longer rows live in the model's scratch.
constexpr int kRowLead = 8;
constexpr std::size_t kRowAlign = 64;

// Whole 64-byte lines for a row of n sites with its ghost cells.
std::size_t rowStride(int n) { return (std::size_t(n) + 2 * kRowLead + 7) / 8 * 8; }

// Heap room for `rows` rows of `stride` doubles whose first site 0 can sit on
// a 64-byte boundary, and where that site 0 lies in it.
std::size_t roomForRows(int rows, std::size_t stride) {
    return std::size_t(rows) * stride + kRowAlign / sizeof(double);
}
double* firstAlignedSite(double* room, int rows, std::size_t stride) {
    void* start = room;
    std::size_t bytes = roomForRows(rows, stride) * sizeof(double);
    std::align(kRowAlign, std::size_t(rows) * stride * sizeof(double), start, bytes);
    return static_cast<double*>(start) + kRowLead;
}

class StepRows {
public:
    StepRows(int n, StepScratch& scratch) {
        if (n <= kSiteCapacity) {
            m_first = m_local[0] + kRowLead;
            m_stride = kLocalStride;
        } else {
            m_stride = rowStride(n);
            m_first = firstAlignedSite(scratch.room(roomForRows(2, m_stride)), 2, m_stride);
        }
    }
    double* row(int k) const { return m_first + std::size_t(k) * m_stride; }

private:
    static constexpr std::size_t kLocalStride = kSiteCapacity + 2 * kRowLead;
    alignas(kRowAlign) double m_local[2][kLocalStride];
    double* m_first = nullptr;
    std::size_t m_stride = 0;
};

// The job of one call. `linear` is coefB or 1/n, `constant` is 0, coefC or
// exp(-k): the same values the per-site formula would compute, so hoisting
// them changes no bit of the result. Only the coefficients that the formula
// uses are computed, so that 1/0 with the b term switched off is no fault, as
// it would not be per site.
KernelJob jobFor(const ModelState& state, int n, double* from, double* to) {
    KernelJob job;
    job.rows[0] = from;
    job.rows[1] = to;
    job.siteCount = n;
    job.quadratic = state.coefA;
    job.sign = static_cast<double>(state.flowSign);
    job.useQuadratic = !state.dropA;
    job.useLinear = !state.dropB;
    job.clamp = !state.allowNegative;
    if (!state.dropB) job.linear = linearCoefficientUsed(state);
    if (!state.dropC) job.constant = constantCoefficientUsed(state);
    return job;
}

StepFault pendingFault() {
    const int raised = std::fetestexcept(kFaultFlags);
    // A division by zero is reported first: its infinity is what overflows or
    // turns invalid further on.
    if (raised & FE_DIVBYZERO) return StepFault::DivisionByZero;
    if (raised & FE_OVERFLOW) return StepFault::Overflow;
    if (raised & FE_INVALID) return StepFault::Invalid;
    return StepFault::None;
}

void runKernel(const KernelJob& job, LatticeKernel kernel, int stepThreads) {
    const int threads = stepThreadCount(job.siteCount, stepThreads);
    if (threads > 1)
        runLatticeStepsShared(job, kernel, threads);
    else
        kernel(job);
}

// All steps of the call in one go, with one look at the flags at the end.
// Returns whether every step completed; state.profile and tickCount are
// left alone unless so, to be the start of the call for the replay.
bool runAllSteps(ModelState& state, KernelJob job, LatticeKernel kernel, std::int32_t steps) {
    const int n = job.siteCount;
    if (n > 0) {
        std::memcpy(job.rows[0], state.profile, sizeof(double) * std::size_t(n));
        job.steps = steps;
        runKernel(job, kernel, state.stepThreads);
    }
    if (pendingFault() != StepFault::None) return false;
    if (n > 0) std::memcpy(state.profile, job.rows[steps % 2], sizeof(double) * std::size_t(n));
    state.tickCount = wrappingAdd(state.tickCount, steps);
    return true;
}

// Sets every value that is not >= 0 (negative, or not a number) to 0.
void clampRow(double* row, int n) {
    for (int i = 0; i < n; ++i) {
        const double v = row[i];
        row[i] = v >= 0.0 ? v : 0.0;
    }
    // Comparing a NaN signals "invalid"; that is the clamp doing its job, not
    // a fault of the next step.
    if (std::fetestexcept(FE_INVALID)) std::feclearexcept(FE_INVALID);
}

// The same steps again from the start of the call, one at a time with a look
// at the flags after each, to stop at the step that faults. The clamp runs
// apart, after the look, so that only the step's arithmetic can fault. The
// job's coefficients must have been worked out after the flags were cleared:
// a coefficient at fault abandons the first step, as it would per site.
StepFault replayStepwise(ModelState& state, KernelJob job, LatticeKernel kernel, std::int32_t steps) {
    const int n = job.siteCount;
    const bool clamp = job.clamp;
    job.clamp = false;
    job.steps = 1;
    if (n > 0) std::memcpy(job.rows[0], state.profile, sizeof(double) * std::size_t(n));
    StepFault fault = StepFault::None;
    for (std::int32_t step = 0; step < steps; ++step) {
        state.tickCount = wrappingAdd(state.tickCount, 1);
        if (n > 0) kernel(job);
        fault = pendingFault();
        if (fault != StepFault::None) break;
        std::swap(job.rows[0], job.rows[1]);
        if (clamp) clampRow(job.rows[0], n);
    }
    // rows[0] holds the last complete step, or the start if there was none.
    if (n > 0) std::memcpy(state.profile, job.rows[0], sizeof(double) * std::size_t(n));
    return fault;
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
    if (i < 0) return i + n;
    if (i >= n) return i - n;
    return i;
}

StepFault LatticeStep(ModelState& state) { return LatticeSteps(state, state.stepsPerTick); }

StepFault LatticeSteps(ModelState& state, std::int32_t steps) {
    return LatticeStepsAt(state, steps, bestLatticeLevel());
}

StepFault LatticeStepAt(ModelState& state, LatticeLevel level) {
    return LatticeStepsAt(state, state.stepsPerTick, level);
}

StepFault LatticeStepsAt(ModelState& state, std::int32_t steps, LatticeLevel level) {
    if (steps <= 0) return StepFault::None;
    // pointCount is held within 1 ... kLargestRing by its writers; the clamp
    // only keeps a bad value from reaching past the arrays.
    const int n = siteCount(state);
    const LatticeKernel kernel = latticeKernel(level);

    // The caller's exception flags are put back afterwards: the flags raised in
    // here (inexact, underflow) are nobody else's business. Inside a scope the
    // scope puts them back, and the faults need not start clear either: a
    // fault the caller raised looks like one of the steps, and the replay
    // below, which starts clear, tells them apart.
    const bool scoped = t_flagScopes > 0;
    std::fexcept_t callerFlags;
    if (!scoped) {
        std::fegetexceptflag(&callerFlags, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    // Faults are rare and end a run, so the steps are first run without
    // looking; only when the flags show that some step may have faulted are
    // they run again, one by one, to find which. The arithmetic is the same
    // both times, and so are the flags it raises. A coefficient at fault
    // abandons the first step of the replay: no use running the rest first.
    StepRows rows(n, state.stepScratch);
    const KernelJob job = jobFor(state, n, rows.row(0), rows.row(1));
    const bool complete =
        std::isfinite(job.linear) && std::isfinite(job.constant) && runAllSteps(state, job, kernel, steps);
    StepFault fault = StepFault::None;
    if (!complete) {
        std::feclearexcept(FE_ALL_EXCEPT);
        fault = replayStepwise(state, jobFor(state, n, rows.row(0), rows.row(1)), kernel, steps);
    }

    if (!scoped) std::fesetexceptflag(&callerFlags, FE_ALL_EXCEPT);
    return fault;
}

// The rows are the run's own: the ordinary steps that redo a stretch use the
// model's scratch, and must not overwrite them. Slot k of the rows is
// slots[k]; slots[cur] holds the profile, and slots[0 ... cur - 1] the rows
// kept since keep(). One slot more is the spare of a call of several steps.
//
// The storage is left uninitialised: every slot is written (load, a step)
// before it is read, and zeroing the rows of a ring of millions of sites cost
// a pass over tens of megabytes on every run of ticks.
struct LatticeRowRun::Rows {
    Rows(const ModelState& state, int n, int keptRows)
        : slotCount(keptRows + 2),
          stride(rowStride(n)),
          storage(std::make_unique_for_overwrite<double[]>(roomForRows(slotCount, stride))),
          job(jobFor(state, n, nullptr, nullptr)) {  // steps() sets the rows
        double* const first = firstAlignedSite(storage.get(), slotCount, stride);
        for (int k = 0; k < slotCount; ++k) slots[std::size_t(k)] = first + std::size_t(k) * stride;
    }
    int slotCount;
    std::size_t stride;
    std::unique_ptr<double[]> storage;
    std::array<double*, kMostKeptRows + 2> slots{};
    int cur = 0;
    KernelJob job;
    LatticeKernel kernel = latticeKernel(bestLatticeLevel());
    int stepThreads = 1;
};

LatticeRowRun::LatticeRowRun(const ModelState& state, int keptRows)
    : m_rows(std::make_unique<Rows>(state, siteCount(state), std::clamp(keptRows, 0, kMostKeptRows))) {
    m_rows->stepThreads = state.stepThreads;
    load(state);
}

LatticeRowRun::~LatticeRowRun() = default;

bool LatticeRowRun::usable() const {
    return std::isfinite(m_rows->job.linear) && std::isfinite(m_rows->job.constant);
}

void LatticeRowRun::load(const ModelState& state) {
    Rows& r = *m_rows;
    r.cur = 0;
    std::memcpy(r.slots[0], state.profile.data(), sizeof(double) * std::size_t(r.job.siteCount));
}

void LatticeRowRun::steps(std::int32_t count) {
    Rows& r = *m_rows;
    KernelJob& job = r.job;
    if (job.siteCount <= 0) return;
    // The row this call starts from stays as it is while a slot is left
    // after it; the spare, the last slot, takes the other half of a call of
    // several steps.
    const int next = std::min(r.cur + 1, r.slotCount - 2);
    double*& spare = r.slots[std::size_t(r.slotCount - 1)];
    if (next == r.cur || count > 1) {
        if (next != r.cur)
            std::memcpy(r.slots[std::size_t(next)], r.slots[std::size_t(r.cur)],
                        sizeof(double) * std::size_t(job.siteCount));
        job.rows[0] = r.slots[std::size_t(next)];
        job.rows[1] = spare;
        job.steps = count;
        runKernel(job, r.kernel, r.stepThreads);
        if (count % 2 != 0) std::swap(r.slots[std::size_t(next)], spare);
    } else {
        job.rows[0] = r.slots[std::size_t(r.cur)];
        job.rows[1] = r.slots[std::size_t(next)];
        job.steps = 1;
        runKernel(job, r.kernel, r.stepThreads);
    }
    r.cur = next;
}

const double* LatticeRowRun::profile() const { return m_rows->slots[std::size_t(m_rows->cur)]; }

void LatticeRowRun::store(ModelState& state) const {
    std::memcpy(state.profile.data(), profile(), sizeof(double) * std::size_t(m_rows->job.siteCount));
}

void LatticeRowRun::keep() {
    Rows& r = *m_rows;
    if (r.cur == 0) return;
    std::swap(r.slots[0], r.slots[std::size_t(r.cur)]);
    r.cur = 0;
}

const double* LatticeRowRun::kept(int j) const { return m_rows->slots[std::size_t(j)]; }

void LatticeRowRun::backTo(int j) { m_rows->cur = j; }

void clearFaultFlags() { std::feclearexcept(kFaultFlags); }

bool faultFlagRaised() { return std::fetestexcept(kFaultFlags) != 0; }

StepFlagScope::StepFlagScope() {
    if (t_flagScopes++ > 0) return;
    std::fegetexceptflag(&t_scopeCallerFlags, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

StepFlagScope::~StepFlagScope() {
    if (--t_flagScopes > 0) return;
    std::fesetexceptflag(&t_scopeCallerFlags, FE_ALL_EXCEPT);
}

}  // namespace lattirune
