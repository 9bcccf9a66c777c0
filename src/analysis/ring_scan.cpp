/*
 * Picks the ring scan matching a lattice level; outside x86-64 that is the baseline.
 */
#include "analysis/ring_scan.h"

namespace lattirune {

RingScanner ringScanner(LatticeLevel level) {
#if defined(__x86_64__)
    return atLevel<RingScanner>(level, scanRingBaseline, scanRingAvx2, scanRingAvx512);
#else
    (void)level;
    return scanRingBaseline;
#endif
}

}  // namespace lattirune
