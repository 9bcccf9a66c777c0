#pragma once

#include "model/model_state.h"

namespace lattirune {

// The profile and equation tools of the "Exploring part" menu. Each works on
// the model alone; the window adds the preview request around them.

// One smoothing pass over the ring: new(i) = ((y(i-1) + y(i)) + y(i+1)) * 0.33,
// every new value formed from old values only. The factor is 0.33 rather
// than 1/3, so each pass keeps 0.99 of the profile's sum.
void SmoothingPass(ModelState& state);

// The passes of "Smoosing 100t", each reading the result of the one before.
inline constexpr int kSmoothingRepeat = 100;
void SmoothRepeatedly(ModelState& state);

// Every y(i) becomes the mean of the profile, summed in site order.
void MakeAverage(ModelState& state);

// Every y(i) becomes randomAmplitude * 0.01.
void MakeConstant(ModelState& state);

// "* 2 ": a x4, b x2, verticalScale x2, n halved (truncating). The lattice
// update is invariant under it, so the picture becomes that of 2y.
// verticalScale saturates at the int32 limits instead of overflowing.
void ScaleUp(ModelState& state);

// "/ 2": a x0.25, b x0.5, verticalScale halved (truncating), n x2.
// nDivisor saturates at the int32 limits instead of overflowing.
void ScaleDown(ModelState& state);

}  // namespace lattirune
