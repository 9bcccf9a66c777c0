#include "model/lattice_level.h"

#include "model/lattice_kernel.h"

namespace lattirune {

const char* latticeLevelName(LatticeLevel level) {
    switch (level) {
        case LatticeLevel::Baseline:
            return "baseline";
        case LatticeLevel::Avx2:
            return "avx2";
        case LatticeLevel::Avx512:
            return "avx512";
    }
    return "";
}

bool latticeLevelAvailable(LatticeLevel level) {
    switch (level) {
        case LatticeLevel::Baseline:
            return true;
#if defined(__x86_64__)
        // The answers also cover the operating system: the processor may have
        // the instructions while the system does not save the wide registers.
        case LatticeLevel::Avx2:
            return __builtin_cpu_supports("avx2");
        case LatticeLevel::Avx512:
            return __builtin_cpu_supports("avx512f");
#else
        case LatticeLevel::Avx2:
        case LatticeLevel::Avx512:
            return false;
#endif
    }
    return false;
}

LatticeLevel bestLatticeLevel() {
    // Initialised once, and safely so when engines on several threads make
    // their first step at the same time.
    static const LatticeLevel best = [] {
        LatticeLevel widest = LatticeLevel::Baseline;
        for (LatticeLevel level : kLatticeLevels)
            if (latticeLevelAvailable(level)) widest = level;
        return widest;
    }();
    return best;
}

LatticeKernel latticeKernel(LatticeLevel level) {
#if defined(__x86_64__)
    return atLevel<LatticeKernel>(level, runLatticeStepsBaseline, runLatticeStepsAvx2, runLatticeStepsAvx512);
#else
    (void)level;
    return runLatticeStepsBaseline;
#endif
}

}  // namespace lattirune
