/*
 * Changes the profile or the equation of a ModelState in place and leaves showing the result to
 * the caller. The scaling tools do not touch the profile.
 */
#include "explore/transforms.h"

#include <array>
#include <cstdint>
#include <limits>

#include "model/smoothing.h"

namespace lattirune {

namespace {

// Doubling an int32 without leaving its range: repeated "* 2 " would
// otherwise overflow (undefined behaviour) after some thirty clicks.
std::int32_t saturatingDouble(std::int32_t value) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // 1073741823 still doubles to 2147483646; one more gives the maximum. On the other side
    // -1073741824 doubles exactly to the minimum, so saturation starts below it.
    if (value > kMax / 2) return kMax;
    if (value < kMin / 2) return kMin;
    return value * 2;
}

}  // namespace

void SmoothingPass(ModelState& state) { SmoothRing(state, kMenuSmoothingFactor); }

void SmoothRepeatedly(ModelState& state) {
    // With 0.99 of the sum kept per pass, about 0.37 of it is left after all 100.
    for (int pass = 0; pass < kSmoothingRepeat; ++pass) SmoothingPass(state);
}

void MakeAverage(ModelState& state) {
    const int n = siteCount(state);
    if (n == 0) return;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += state.profile[i];
    const double mean = sum / n;
    for (int i = 0; i < n; ++i) state.profile[i] = mean;
}

void MakeConstant(ModelState& state) {
    const int n = siteCount(state);
    const double level = state.randomAmplitude * 0.01;
    for (int i = 0; i < n; ++i) state.profile[i] = level;
}

void ScaleUp(ModelState& state) {
    state.coefA = 4.0 * state.coefA;
    state.coefB = 2.0 * state.coefB;
    state.verticalScale = saturatingDouble(state.verticalScale);
    // ScaleDown does not restore an odd n: 21 becomes 10 and then 20.
    state.nDivisor = state.nDivisor / 2;
}

void ScaleDown(ModelState& state) {
    state.coefA = 0.25 * state.coefA;
    state.coefB = 0.5 * state.coefB;
    state.verticalScale = state.verticalScale / 2;
    state.nDivisor = saturatingDouble(state.nDivisor);
}

}  // namespace lattirune
