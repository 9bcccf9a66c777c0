#pragma once

#include "model/model_state.h"

namespace lattirune {

// One update of the box-ball row cells[0 .. N-1]: each ball, leftmost first,
// moves to the first empty box on its right or leaves the row.
void BoxBallStep(ModelState& state);

// Occupied boxes among sites 0 .. N-1.
int countBalls(const ModelState& state);

}  // namespace lattirune
