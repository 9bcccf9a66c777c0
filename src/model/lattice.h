#pragma once

#include <cstdint>
#include <memory>

#include "model/model_state.h"

namespace lattirune {

// Why a lattice step could not complete.
enum class StepFault { None, Overflow, DivisionByZero, Invalid };

// Plain-language description of a fault, for the one message the window shows.
const char* describe(StepFault fault);

// Wraps a site index once onto the ring of state.pointCount sites:
// i + N for i < 0, i - N for i >= N, i otherwise.
std::int32_t RingIndex(const ModelState& state, std::int32_t i);

// The coefficients a step uses for the linear and the constant term: in the
// small-c form 1/n and exp(-k), whatever coefB and coefC hold; otherwise
// coefB and coefC. A dropped term is not used at all (see dropB, dropC).
double linearCoefficientUsed(const ModelState& state);
double constantCoefficientUsed(const ModelState& state);

// Performs state.stepsPerTick lattice steps (nothing at all when <= 0).
// A step whose arithmetic overflows, divides by zero or is invalid is
// abandoned: profile keeps the values of the last complete step, and the
// fault is returned. tickCount counts the abandoned step too. Values that
// sink into subnormals are kept as they are (no flush to zero), and the
// caller's floating-point exception flags are left as they were.
StepFault LatticeStep(ModelState& state);

// The same for `steps` steps instead of state.stepsPerTick: a long tick done
// as several calls whose counts add up to stepsPerTick ends bit for bit as
// the one call would, fault and tickCount included.
StepFault LatticeSteps(ModelState& state, std::int32_t steps);

// Holds the floating-point exception flags of this thread for a run of many
// step calls: saving, clearing and restoring them costs far more than a step
// of a small ring, so while a scope is alive that is done once, here, instead
// of in every call. The calls inside report exactly the faults they report
// outside. When the outermost scope ends, the flags are as they were when it
// began; flags raised in between by the caller's own arithmetic are dropped
// with those of the steps. Scopes nest; each belongs to the thread that made it.
class StepFlagScope {
public:
    StepFlagScope();
    ~StepFlagScope();
    StepFlagScope(const StepFlagScope&) = delete;
    StepFlagScope& operator=(const StepFlagScope&) = delete;
};

// The profile of a run kept in step rows of its own between calls, for a
// caller that makes many ticks and reads the profile only between them: no
// copies in and out per call, and no look at the flags. The caller clears the
// fault flags (clearFaultFlags) before a stretch of calls and tests them
// after it (faultFlagRaised); when one was raised, it runs the stretch again
// with LatticeSteps from the profile it left in the model, which finds the
// step at fault. Without a fault the rows hold, bit for bit, what
// LatticeSteps would have left. The coefficients are the model's when made.
class LatticeRowRun {
public:
    // keptRows: how many step calls in a row keep the rows they start from
    // (see keep()), 0 ... kMostKeptRows.
    static constexpr int kMostKeptRows = 8;
    LatticeRowRun(const ModelState& state, int keptRows);
    ~LatticeRowRun();
    LatticeRowRun(const LatticeRowRun&) = delete;
    LatticeRowRun& operator=(const LatticeRowRun&) = delete;

    // False when a coefficient is not finite: then the first step faults, and
    // only LatticeSteps reports it right.
    bool usable() const;
    void load(const ModelState& state);   // the rows take the model's profile
    void steps(std::int32_t count);       // count >= 1
    const double* profile() const;        // siteCount values
    void store(ModelState& state) const;  // the model's profile takes the rows'

    // The profile as it is now becomes kept(0); the next keptRows calls of
    // steps() each keep the row they start from as kept(1), kept(2) ...
    // without copying it, as long as they make one step each.
    void keep();
    const double* kept(int j) const;
    void backTo(int j);  // the profile goes back to kept(j)

private:
    struct Rows;
    std::unique_ptr<Rows> m_rows;
};

// count + steps, wrapping like the 32-bit step counter it is instead of
// overflowing.
inline std::int32_t wrappingAdd(std::int32_t count, std::int32_t steps) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(steps));
}

// The faults that end a step (overflow, division by zero, invalid), on this
// thread's floating-point flags.
void clearFaultFlags();
bool faultFlagRaised();

}  // namespace lattirune
