#pragma once

#include "model/model_state.h"

namespace lattirune {

// The rules that end a run as a tick begins, shared by the ticks made one by
// one and the runs nobody watches, which must stop at the same tick.

// The sum of the profile at which a run has blown up ("SUM > 10000").
inline bool sumBlewUp(double sum) { return sum >= 10000.0; }

// Whether the pulse reached the watched site, given the value there; written
// so that a value that is not a number also counts as arrived.
inline bool pulseArrived(const ModelState& m, double watched) {
    return !(0.9 * 0.01 * m.stickHeight[0] >= watched);
}

}  // namespace lattirune
