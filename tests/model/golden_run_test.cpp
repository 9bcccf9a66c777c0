#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "model/lattice.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

// FNV-1a over the bit patterns of the sites: any change of rounding anywhere
// in the run shows up here.
std::uint64_t profileHash(const ModelState& state) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < state.pointCount; ++i) {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(state.profile[i]);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= bits & 0xffu;
            hash *= 1099511628211ull;
            bits >>= 8;
        }
    }
    return hash;
}

// Six solitons in small-c mode with the a term off, as the six-soliton
// experiment sets them up, but with the sticks at fixed sites.
std::unique_ptr<ModelState> sixSticks() {
    auto state = std::make_unique<ModelState>();
    state->pointCount = 50;
    state->smallCMode = true;
    state->dropA = true;
    state->kExponent = 30;
    state->nDivisor = 21;
    state->coefA = 1.001;
    const int sites[] = {3, 11, 19, 27, 35, 43};
    const double heights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
    for (int i = 0; i < 6; ++i) state->profile[sites[i]] = heights[i];
    return state;
}

// The start-up setting: every term on, normal mode, the one stick of 0.5 at
// site 10. With c = 0.612 the pulse steepens and grows without bound; forty
// steps take it through the clamp and to some ten million.
std::unique_ptr<ModelState> startUpStick() {
    auto state = std::make_unique<ModelState>();
    state->coefA = 1.001;
    state->profile[10] = 0.5;
    return state;
}

TEST(GoldenRunTest, StartUpStickAfterFortyStepsBitForBit) {
    auto state = startUpStick();
    state->stepsPerTick = 40;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->tickCount, 40);
    EXPECT_EQ(profileHash(*state), 17583190862195982743ull);
    EXPECT_NEAR(state->profile[15], 2.73901e7, 1e2);
    EXPECT_EQ(state->profile[14], 0.0);
}

TEST(GoldenRunTest, SixSolitonsAfterAThousandStepsBitForBit) {
    auto state = sixSticks();
    state->stepsPerTick = 1000;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->tickCount, 1000);
    EXPECT_EQ(profileHash(*state), 6663116379586057821ull);

    // The same run in ticks of five steps ends in the same bits.
    auto ticked = sixSticks();
    ticked->stepsPerTick = 5;
    for (int tick = 0; tick < 200; ++tick) ASSERT_EQ(LatticeStep(*ticked), StepFault::None);
    EXPECT_EQ(profileHash(*ticked), profileHash(*state));

    // Readable landmarks for when the hash breaks: the tallest pulse has
    // travelled from site 3 to site 6, the next from 11 to 14.
    EXPECT_NEAR(state->profile[6], 2.24972, 1e-5);
    EXPECT_NEAR(state->profile[14], 1.99976, 1e-5);
}

}  // namespace
}  // namespace lattirune
