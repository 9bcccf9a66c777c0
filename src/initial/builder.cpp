#include "initial/builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/lattice.h"

namespace lattirune {

namespace {

// 2^-15: turns a draw of 0 ... 32767 into a fraction below 1.
constexpr double kDrawScale = 1.0 / 32768.0;

bool inProfile(std::int64_t site) { return site >= 0 && site < kSiteCapacity; }

// Heights are 32-bit; a product that leaves that range saturates instead of
// wrapping into a height of the other sign.
std::int32_t truncateHeight(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (!(value > lowest)) return std::numeric_limits<std::int32_t>::min();
    if (!(value < highest)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);  // truncates toward zero
}

void fillRing(ModelState& state, double level) { std::fill_n(state.profile.data(), siteCount(state), level); }

}  // namespace

void ClearProfile(ModelState& state) { fillRing(state, 0.0); }

void ConstantProfile(ModelState& state) { fillRing(state, state.constLevel); }

void StepProfile(ModelState& state) {
    const int n = siteCount(state);
    const int half = state.pointCount / 2;
    for (int i = 0; i < n; ++i) state.profile[i] = i < half ? state.constLevel : state.stepLevel;
}

void RampProfile(ModelState& state) {
    const int n = siteCount(state);
    for (int i = 0; i < n; ++i) {
        state.profile[i] = state.constLevel + ((state.stepLevel - state.constLevel) * i) / state.pointCount;
    }
}

void AddNoise(ModelState& state) {
    state.tickCount = 0;
    const int count = std::min<std::int32_t>(state.randomCount, kSiteCapacity);
    for (int i = 0; i < count; ++i) {
        const int r = state.random.draw();
        state.profile[i] = state.profile[i] + r * (state.randomAmplitude * 0.01) * kDrawScale;
    }
}

void PlaceStickSet(ModelState& state) {
    for (int k = 0; k < kStickCount; ++k) {
        const int site = state.stickSite[k];
        if (inProfile(site)) state.profile[site] = state.stickHeight[k] * 0.01;
    }
}

void AddStickSet(ModelState& state) {
    for (int k = 0; k < kStickCount; ++k) {
        const int site = state.stickSite[k];
        if (inProfile(site)) state.profile[site] = state.profile[site] + state.stickHeight[k] * 0.01;
    }
}

void ZeroRing(ModelState& state) {
    const int n = siteCount(state);
    std::fill_n(state.siteAvailable.data(), n, 1);
    std::fill_n(state.profile.data(), n, 0.0);
}

void RandomPlacedSet(ModelState& state) {
    state.tickCount = 0;
    // A ring always has a site; the guard only keeps a broken count from dividing by zero.
    const int modulus = std::max<std::int32_t>(state.pointCount, 1);
    for (int k = 0; k < kStickCount; ++k) {
        state.stickSite[k] = static_cast<std::int16_t>(state.random.draw() % modulus);
    }
    std::copy_n(kPlacedSetHeights, kStickCount, state.stickHeight);
    state.previewPending = true;
    state.smallCMode = false;
    ZeroRing(state);
    PlaceStickSet(state);
}

void RandomSticks(ModelState& state, int m) {
    // Always six draws and always mod 30, whatever m and N are, so the
    // sequence of the random source does not depend on the button.
    for (int k = 0; k < kStickCount; ++k) {
        state.stickSite[k] = static_cast<std::int16_t>(state.random.draw() % 30);
    }
    std::copy_n(kRandomStickHeights, kStickCount, state.stickHeight);
    for (int k = std::max(m, 0); k < kStickCount; ++k) {
        state.stickHeight[k] = 0;
        state.stickSite[k] = -1;
    }
}

void NegateHeights(ModelState& state) {
    // Two's-complement negation: the lowest height stays as it is.
    for (auto& h : state.stickHeight) {
        h = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(h));
    }
}

void ShrinkHeights(ModelState& state) {
    for (auto& h : state.stickHeight) h = truncateHeight(h * (10.0 / 13.0));
}

void GrowHeights(ModelState& state) {
    for (auto& h : state.stickHeight) h = truncateHeight(h * 1.3);
}

void NormaliseStickSet(ModelState& state) {
    for (int k = 0; k < kStickCount; ++k) {
        if (std::llabs(static_cast<long long>(state.stickHeight[k])) < 2) state.stickSite[k] = -1;
    }
}

}  // namespace lattirune
