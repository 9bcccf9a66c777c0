#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/model_state.h"

namespace lattirune {

// How many lattice steps make one slice of a long tick (Lab::tickSlice):
// a slice does about kSiteStepsPerSlice site updates, a few milliseconds,
// so a window running ticks in slices takes "Stop" within that time.
inline constexpr std::int64_t kSiteStepsPerSlice = std::int64_t{1} << 22;
// A step of a short ring costs as much as one of this many more sites, in
// the fixed work around the sites.
inline constexpr std::int64_t kFixedSitesPerStep = 24;

// The steps of one slice of about siteSteps site updates for the model as it
// is now: at least 1.
inline std::int32_t sliceSteps(const ModelState& state, std::int64_t siteSteps = kSiteStepsPerSlice) {
    const std::int64_t perStep = siteCount(state) + kFixedSitesPerStep;
    return std::int32_t(
        std::clamp<std::int64_t>(siteSteps / perStep, 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace lattirune
