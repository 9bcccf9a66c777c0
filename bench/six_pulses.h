#pragma once

#include "model/model_state.h"

namespace lattirune {

// The soliton workload of the tick measurements: the six heights of
// "4) Make 6 solitons" spread evenly round a clear ring of n sites from site
// 10, in small-c mode with the a term off. At 199 sites they stand at 10, 43,
// 76, ..., 175.
inline void placeSixPulses(ModelState& model, int n) {
    constexpr double kHeights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
    model.smallCMode = true;
    model.dropA = true;
    for (int i = 0; i < n; ++i) model.profile[i] = 0.0;
    for (int k = 0; k < 6; ++k) model.profile[(10 + k * n / 6) % n] = kHeights[k];
}

}  // namespace lattirune
