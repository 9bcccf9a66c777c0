#pragma once

#include "model/lattice.h"
#include "model/model_state.h"

namespace lattirune {

// The instruction sets the lattice step is built for. Every level gives the
// same bits; they differ only in how many sites one instruction updates.
enum class LatticeLevel {
    Baseline,  // what every processor of the target runs (SSE2 on x86-64)
    Avx2,      // four sites per instruction
    Avx512,    // eight sites per instruction
};

inline constexpr LatticeLevel kLatticeLevels[] = {LatticeLevel::Baseline, LatticeLevel::Avx2,
                                                  LatticeLevel::Avx512};

// Short name for benchmark labels and test traces: "baseline", "avx2", "avx512".
const char* latticeLevelName(LatticeLevel level);

// Whether this build has the level and the processor (and operating system)
// runs it. The baseline is always available.
bool latticeLevelAvailable(LatticeLevel level);

// The widest available level, found on the first call and fixed from then on.
LatticeLevel bestLatticeLevel();

// Of a function built once for each level, the build to run at `level`: the
// baseline's where that level is not available.
template <class Function>
Function atLevel(LatticeLevel level, Function baseline, Function avx2, Function avx512) {
    if (!latticeLevelAvailable(level)) return baseline;
    switch (level) {
        case LatticeLevel::Avx2:
            return avx2;
        case LatticeLevel::Avx512:
            return avx512;
        case LatticeLevel::Baseline:
            break;
    }
    return baseline;
}

// LatticeStep at a given level, for tests and benchmarks that compare levels.
// A level that is not available runs at the baseline instead.
StepFault LatticeStepAt(ModelState& state, LatticeLevel level);
StepFault LatticeStepsAt(ModelState& state, std::int32_t steps, LatticeLevel level);

}  // namespace lattirune
