#include "analysis/ring_scan.h"

namespace lattirune {

RingScanner ringScanner(LatticeLevel level) {
    if (!latticeLevelAvailable(level)) return scanRingBaseline;
    switch (level) {
        case LatticeLevel::Baseline:
            return scanRingBaseline;
#if defined(__x86_64__)
        case LatticeLevel::Avx2:
            return scanRingAvx2;
        case LatticeLevel::Avx512:
            return scanRingAvx512;
#else
        case LatticeLevel::Avx2:
        case LatticeLevel::Avx512:
            break;
#endif
    }
    return scanRingBaseline;
}

}  // namespace lattirune
