// The lattice step at each instruction-set level against the update written
// out plainly, site by site and step by step, with today's fault rules.

#include "model/lattice_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "lattice_levels.h"
#include "model/lattice.h"
#include "model/model_state.h"
#include "special_values.h"

namespace lattirune {
namespace {

using special_values::kNaN;

// What a call leaves behind. Bit patterns, so that -0 and 0 differ and NaN
// equals itself.
struct Outcome {
    StepFault fault = StepFault::None;
    std::int32_t tickCount = 0;
    std::vector<std::uint64_t> bits;

    bool operator==(const Outcome&) const = default;
};

std::vector<std::uint64_t> bitsOf(const ModelState& state) {
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < state.pointCount; ++i) bits.push_back(std::bit_cast<std::uint64_t>(state.profile[i]));
    return bits;
}

void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << "fault " << int(outcome.fault) << ", tickCount " << outcome.tickCount << ", profile";
    for (std::size_t i = 0; i < outcome.bits.size() && i < 12; ++i)
        *os << ' ' << std::bit_cast<double>(outcome.bits[i]);
    if (outcome.bits.size() > 12) *os << " ...";
}

StepFault faultOf(int raised) {
    if (raised & FE_DIVBYZERO) return StepFault::DivisionByZero;
    if (raised & FE_OVERFLOW) return StepFault::Overflow;
    if (raised & FE_INVALID) return StepFault::Invalid;
    return StepFault::None;
}

// The step as the formula reads: ring neighbours by a test per site, 1/n and
// exp(-k) at every site, a look at the flags after every step, the clamp
// afterwards (its NaN comparison is no fault).
StepFault plainSteps(ModelState& s) {
    if (s.stepsPerTick <= 0) return StepFault::None;
    const int n = std::clamp(s.pointCount, 0, kSiteCapacity);
    std::fexcept_t callerFlags;
    std::fegetexceptflag(&callerFlags, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::vector<double> next(std::size_t(n), 0.0);
    StepFault fault = StepFault::None;
    for (int step = 0; step < s.stepsPerTick && fault == StepFault::None; ++step) {
        s.tickCount = std::int32_t(std::uint32_t(s.tickCount) + 1u);
        for (int i = 0; i < n; ++i) {
            const double yL = s.profile[i == 0 ? n - 1 : i - 1];
            const double y = s.profile[i];
            const double yR = s.profile[i == n - 1 ? 0 : i + 1];
            const double a = s.dropA ? 0.0 : (s.coefA * y) * y;
            const double b = s.dropB ? 0.0 : (s.smallCMode ? (1.0 / s.nDivisor) * y : s.coefB * y);
            const double c = s.dropC ? 0.0 : (s.smallCMode ? std::exp(-double(s.kExponent)) : s.coefC);
            next[std::size_t(i)] = y + s.flowSign * ((a + b) + c) * (yL - yR);
        }
        fault = faultOf(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID));
        if (fault != StepFault::None) break;
        for (int i = 0; i < n; ++i) {
            const double v = next[std::size_t(i)];
            s.profile[i] = s.allowNegative || v >= 0.0 ? v : 0.0;
        }
        std::feclearexcept(FE_INVALID);
    }
    std::fesetexceptflag(&callerFlags, FE_ALL_EXCEPT);
    return fault;
}

Outcome plainOutcome(ModelState& state) {
    const StepFault fault = plainSteps(state);
    return {fault, state.tickCount, bitsOf(state)};
}

Outcome outcomeAt(ModelState& state, LatticeLevel level) {
    const StepFault fault = LatticeStepAt(state, level);
    return {fault, state.tickCount, bitsOf(state)};
}

// --- Profiles ---------------------------------------------------------------

void smooth(ModelState& s, int n) {
    for (int i = 0; i < n; ++i) s.profile[i] = 1.0 + 0.5 * std::sin(2.0 * std::numbers::pi * i / n);
}

// Pulses on a background far below the smallest normal double: products of
// the tails stay subnormal or underflow to 0.
void subnormalTail(ModelState& s, int n) {
    for (int i = 0; i < n; ++i) s.profile[i] = 1e-310 * (1 + i % 7);
    const double heights[] = {2.25, 1.5, 0.5};
    for (int k = 0; k < 3; ++k) s.profile[(k * n) / 3] = heights[k];
}

// A background just above the subnormals: normal values whose products
// round into the subnormal range.
void tinyNormals(ModelState& s, int n) {
    for (int i = 0; i < n; ++i) s.profile[i] = 1e-300 * (1 + i % 5);
    s.profile[n / 2] = 1.0;
}

// NaN at both ends of the ring (where the seam is copied) and in the middle.
void withNaN(ModelState& s, int n) {
    smooth(s, n);
    s.profile[0] = kNaN;
    s.profile[n / 2] = kNaN;
    s.profile[n - 1] = kNaN;
}

// Both signs and both zeros, for runs that keep negative values.
void signedMix(ModelState& s, int n) {
    for (int i = 0; i < n; ++i) s.profile[i] = 0.8 * std::cos(0.7 * i) * (i % 3 == 0 ? 1e-3 : 1.0);
    s.profile[n / 3] = -0.0;
    s.profile[(2 * n) / 3] = 0.0;
}

struct Profile {
    const char* name;
    void (*fill)(ModelState&, int);
};
const Profile kProfiles[] = {
    {"smooth", smooth}, {"subnormal tail", subnormalTail}, {"tiny normals", tinyNormals},
    {"NaN", withNaN},   {"signed mix", signedMix},
};

// --- Settings of the terms --------------------------------------------------

struct Setting {
    const char* name;
    void (*apply)(ModelState&);
};
const Setting kSettings[] = {
    {"every term", [](ModelState&) {}},
    {"a off", [](ModelState& s) { s.dropA = true; }},
    {"b off", [](ModelState& s) { s.dropB = true; }},
    {"c off", [](ModelState& s) { s.dropC = true; }},
    {"every term off", [](ModelState& s) { s.dropA = s.dropB = s.dropC = true; }},
    // s*0.0 is -0 here: a negation that flips the sign bit instead would differ.
    {"every term off, reversed flow",
     [](ModelState& s) {
         s.dropA = s.dropB = s.dropC = true;
         s.flowSign = -1;
     }},
    {"small c", [](ModelState& s) { s.smallCMode = true; }},
    {"small c, a off",
     [](ModelState& s) {
         s.smallCMode = true;
         s.dropA = true;
     }},
    {"reversed flow", [](ModelState& s) { s.flowSign = -1; }},
    {"negatives kept", [](ModelState& s) { s.allowNegative = true; }},
    {"reversed, negatives kept, small c",
     [](ModelState& s) {
         s.flowSign = -1;
         s.allowNegative = true;
         s.smallCMode = true;
     }},
    // With a term off, (0 + b*y) + c is not b*y + c where b*y is -0 and c
    // is -0 too: b > 0 makes b*y = -0 at the sites that hold -0.
    {"a off, b > 0, c = -0, negatives kept",
     [](ModelState& s) {
         s.dropA = true;
         s.coefB = 0.03;
         s.coefC = -0.0;
         s.allowNegative = true;
     }},
    {"b off, a < 0, c = -0, negatives kept",
     [](ModelState& s) {
         s.dropB = true;
         s.coefA = -0.05;
         s.coefC = -0.0;
         s.allowNegative = true;
     }},
};

const int kSizes[] = {1, 2, 3, 30, 199, 1024};

// Mild coefficients (b negative, for cancellation in the sum): fifteen steps
// of any profile above stay finite.
std::unique_ptr<ModelState> makeState(int n) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = n;
    state->coefA = 0.05;
    state->coefB = -0.03;
    state->coefC = 0.02;
    state->kExponent = 20;
    state->nDivisor = 21;
    return state;
}

class LatticeLevelTest : public AtEachLatticeLevel {};

TEST_P(LatticeLevelTest, MatchesThePlainFormulaBitForBit) {
    for (const Profile& profile : kProfiles) {
        for (const Setting& setting : kSettings) {
            for (int n : kSizes) {
                SCOPED_TRACE(std::string(profile.name) + ", " + setting.name + ", N = " + std::to_string(n));
                auto fast = makeState(n);
                profile.fill(*fast, n);
                setting.apply(*fast);
                auto plain = std::make_unique<ModelState>(*fast);
                // An odd and an even number of steps: the result ends in
                // either of the two rows.
                for (int steps : {7, 8}) {
                    fast->stepsPerTick = plain->stepsPerTick = steps;
                    const Outcome expected = plainOutcome(*plain);
                    ASSERT_EQ(expected.fault, StepFault::None);
                    ASSERT_EQ(outcomeAt(*fast, GetParam()), expected) << steps << " steps";
                }
            }
        }
    }
}

TEST_P(LatticeLevelTest, FaultKeepsTheLastCompleteStepAndTheCallersFlags) {
    struct Case {
        const char* name;
        int n;
        int firstPossibleStep;  // the fault comes at this step of the call or later
        void (*set)(ModelState&);
    };
    const Case cases[] = {
        // The start-up stick grows without bound and overflows some hundred
        // steps into the call.
        {"overflow deep into the call", 30, 100,
         [](ModelState& s) {
             s.coefA = 1.001;
             s.coefB = 0.01;
             s.coefC = 0.612;
             s.profile[10] = 0.5;
         }},
        {"overflow of a long ring", 1024, 2,
         [](ModelState& s) {
             s.coefA = 1.0;
             s.coefC = 1.0;
             s.dropB = true;
             for (int i = 0; i < 1024; ++i) s.profile[i] = 1.0 + (i % 3);
             s.profile[700] = 1e100;
         }},
        {"1/n with n = 0", 199, 1,
         [](ModelState& s) {
             s.smallCMode = true;
             s.nDivisor = 0;
             smooth(s, 199);
         }},
        {"exp(-k) beyond range", 199, 1,
         [](ModelState& s) {
             s.smallCMode = true;
             s.kExponent = -1000;
             smooth(s, 199);
         }},
        // Infinity times the zero difference of equal neighbours.
        {"infinity between equal neighbours", 3, 1,
         [](ModelState& s) {
             s.allowNegative = true;
             s.coefA = 1.0;
             s.coefC = 1.0;
             s.dropB = true;
             s.profile[0] = std::numeric_limits<double>::infinity();
         }},
        // The first step spreads infinities of both signs without a flag; the
        // second adds them up.
        {"infinities meeting a step later", 199, 2,
         [](ModelState& s) {
             s.allowNegative = true;
             s.coefB = 0.03;  // a negative b would give inf - inf at once
             smooth(s, 199);
             s.profile[50] = std::numeric_limits<double>::infinity();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fast = makeState(c.n);
        c.set(*fast);
        fast->stepsPerTick = 1000;
        fast->tickCount = 5;
        auto plain = std::make_unique<ModelState>(*fast);
        const Outcome expected = plainOutcome(*plain);
        ASSERT_NE(expected.fault, StepFault::None);
        ASSERT_GE(expected.tickCount - 5, c.firstPossibleStep);

        const int callerFlags = FE_UNDERFLOW | FE_INEXACT;
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(callerFlags);
        EXPECT_EQ(outcomeAt(*fast, GetParam()), expected);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), callerFlags);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
}

TEST_P(LatticeLevelTest, NaNInTheProfileIsNoFaultAndLeavesNoFlag) {
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        auto state = makeState(n);
        withNaN(*state, n);
        state->stepsPerTick = 3;
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(LatticeStepAt(*state, GetParam()), StepFault::None);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        EXPECT_EQ(state->tickCount, 3);
        for (int i = 0; i < n; ++i) EXPECT_FALSE(std::isnan(state->profile[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LatticeLevelTest, testing::ValuesIn(kLatticeLevels), levelTestName);

TEST(LatticeLevelChoiceTest, BestLevelIsTheWidestAvailable) {
    EXPECT_TRUE(latticeLevelAvailable(LatticeLevel::Baseline));
    LatticeLevel widest = LatticeLevel::Baseline;
    for (LatticeLevel level : kLatticeLevels)
        if (latticeLevelAvailable(level)) widest = level;
    EXPECT_EQ(bestLatticeLevel(), widest);
}

TEST(LatticeLevelChoiceTest, EnginesOnSeveralThreadsGetTheBitsOfOneAlone) {
    // Each thread makes its first step at once (the level is chosen then) and
    // runs a different setting, with faults, on its own state.
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<ModelState>> states;
    std::vector<Outcome> expected;
    for (int t = 0; t < kThreads; ++t) {
        auto state = makeState(199);
        subnormalTail(*state, 199);
        kSettings[t * 2].apply(*state);
        if (t == 3) {
            state->smallCMode = true;
            state->nDivisor = 0;  // faults on its first step every time
        }
        state->stepsPerTick = 50;
        auto plain = std::make_unique<ModelState>(*state);
        for (int call = 0; call < 20; ++call) plainSteps(*plain);
        expected.push_back({StepFault::None, plain->tickCount, bitsOf(*plain)});
        states.push_back(std::move(state));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&state = *states[std::size_t(t)]] {
            for (int call = 0; call < 20; ++call) LatticeStep(state);
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        const ModelState& state = *states[std::size_t(t)];
        EXPECT_EQ((Outcome{StepFault::None, state.tickCount, bitsOf(state)}), expected[std::size_t(t)])
            << "thread " << t;
    }
}

}  // namespace
}  // namespace lattirune
