#pragma once

#include <cstdint>

#include "model/model_state.h"

// The profile builder of the "INITIAL" box: plain operations on the model.
// The window adds its own effects (preview tick, run buttons, stick edits).
//
// Every write goes through the same guard: a site outside the 1024 values of
// the profile (a typed stick site of 1024 or more, a noise count beyond the
// profile) is skipped, never written.
namespace lattirune {

// Heights of the six sticks that "mk rnd n" places (stick 1 is the smaller
// of the two tall ones) and that the "1", "2", "3" buttons start from.
inline constexpr std::int32_t kPlacedSetHeights[kStickCount] = {225, 150, 200, 100, 50, 26};
inline constexpr std::int32_t kRandomStickHeights[kStickCount] = {225, 200, 150, 100, 50, 26};

// y(i) <- 0 on the ring ("Clear").
void ClearProfile(ModelState& state);
// y(i) <- constLevel on the ring.
void ConstantProfile(ModelState& state);
// constLevel on the first N div 2 sites, stepLevel on the rest.
void StepProfile(ModelState& state);
// constLevel + ((stepLevel - constLevel) * i) / N: stops one step short of stepLevel.
void RampProfile(ModelState& state);

// The noise "Add": tickCount <- 0, then each of the first randomCount sites
// gains draw * (randomAmplitude * 0.01) * 2^-15. The loop stops at the end
// of the profile.
void AddNoise(ModelState& state);

// Sticks with a site of 0 or more set (Place) or raise (Add) their site by
// height * 0.01, stick 0 first; a later stick on the same site replaces
// (Place) or adds to (Add) an earlier one.
void PlaceStickSet(ModelState& state);
void AddStickSet(ModelState& state);

// siteAvailable[i] <- 1 and y(i) <- 0 on the ring; sites beyond keep their values.
void ZeroRing(ModelState& state);

// "mk rnd n", its model part: tickCount <- 0; six sites drawn mod N; the
// heights of kPlacedSetHeights; previewPending set; the normal form
// (smallCMode false); the ring zeroed and the set placed.
void RandomPlacedSet(ModelState& state);

// "1", "2", "3": six sites drawn mod 30 (always all six draws), the heights of
// kRandomStickHeights, then sticks m ... 5 emptied (height 0, site -1).
void RandomSticks(ModelState& state, int m);

// "-", "<", ">" on the six heights; "<" and ">" truncate toward zero.
void NegateHeights(ModelState& state);
void ShrinkHeights(ModelState& state);
void GrowHeights(ModelState& state);

// The model side of syncStickSet: a stick lower than 2 in absolute height
// has no site.
void NormaliseStickSet(ModelState& state);

}  // namespace lattirune
