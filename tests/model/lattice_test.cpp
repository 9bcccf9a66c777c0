/*
 * Checks the lattice update step, the ring indexing and the floating-point fault reporting. A test
 * builds a state on the heap, sets the coefficients and switches it needs, calls LatticeStep, then
 * inspects the returned fault, the profile and the tick count. Expected values come from
 * hand-worked small cases, where a lone non-zero site makes the increments easy to predict, or
 * from a plain site-by-site reference compared bit for bit. The fault tests also check that an
 * abandoned step leaves the profile of the last complete step, is still counted, and does not
 * disturb the caller's floating-point flags.
 */
#include "model/lattice.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "model/model_state.h"

namespace lattirune {
namespace {

// Sets nothing but the ring size, so the tests lean on the defaults of ModelState for the rest.
// SingleStickMovesWithTheConstantTerm, for one, expects a default coefC of 0.612 and one step per
// tick; changing a default can break tests that never mention it.
std::unique_ptr<ModelState> makeState(int pointCount) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = pointCount;
    return state;
}

// Copies the first pointCount entries, so the result stays valid as a "before" picture while the
// state is stepped. Comparing two such vectors uses ==, which treats -0 and 0 as equal and NaN as
// unequal to itself; bitsOf is there for the stricter check.
std::vector<double> profileOf(const ModelState& state) {
    return {state.profile.data(), state.profile.data() + state.pointCount};
}

// Bit patterns, so that -0 and 0 differ and NaN equals itself.
std::vector<std::uint64_t> bitsOf(const ModelState& state) {
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < state.pointCount; ++i) bits.push_back(std::bit_cast<std::uint64_t>(state.profile[i]));
    return bits;
}

// The update written out site by site, the slow and obvious way: ring
// neighbours through RingIndex, 1/n and exp(-k) evaluated at every site.
void referenceStep(ModelState& s) {
    // The operations and their grouping matter here, not just the algebra:
    // MatchesTheSiteBySiteFormulaBitForBit compares the last bit. Writing y / n for (1.0 / n) * y,
    // for example, rounds once instead of twice and can give another result.
    for (int step = 0; step < s.stepsPerTick; ++step) {
        // Counted at the start of the step, once per inner step and not once per call.
        ++s.tickCount;
        for (int i = 0; i < s.pointCount; ++i) {
            const double yL = s.profile[RingIndex(s, i - 1)];
            const double y = s.profile[i];
            const double yR = s.profile[RingIndex(s, i + 1)];
            const double a = s.dropA ? 0.0 : (s.coefA * y) * y;
            const double b = s.dropB ? 0.0 : (s.smallCMode ? (1.0 / s.nDivisor) * y : s.coefB * y);
            const double c = s.dropC ? 0.0 : (s.smallCMode ? std::exp(-double(s.kExponent)) : s.coefC);
            const double d = s.flowSign * ((a + b) + c) * (yL - yR);
            // Results go to the second array because site i + 1 still needs the old value of site
            // i as its left neighbour. Writing into profile here would feed half-updated values
            // into the rest of the sweep.
            s.nextProfile[i] = y + d;
        }
        for (int i = 0; i < s.pointCount; ++i) {
            s.profile[i] = s.nextProfile[i];
            // Written as a negated >= so that NaN is caught too: NaN >= 0 is false, so NaN becomes
            // 0, while a test for < 0 would let it through.
            if (!s.allowNegative && !(s.profile[i] >= 0)) s.profile[i] = 0.0;
        }
    }
}

// An index is brought back by one ring length at most in these rows: with N = 30, -30 becomes 0
// and 59 becomes 29. The step itself needs just -1 and N, the neighbours of the two end sites.
// With N = 1 both of those lead back to site 0.
TEST(RingIndexTest, WrapsOnceOntoTheRing) {
    struct Row {
        int pointCount;
        int index;
        int expected;
    };
    const Row rows[] = {
        {30, -1, 29}, {30, 0, 0}, {30, 15, 15}, {30, 29, 29}, {30, 30, 0}, {30, -30, 0},  {30, 59, 29},
        {1, -1, 0},   {1, 1, 0},  {1, 0, 0},    {2, -1, 1},   {2, 2, 0},   {199, 199, 0}, {199, -1, 198},
    };
    for (const Row& row : rows) {
        auto state = makeState(row.pointCount);
        EXPECT_EQ(RingIndex(*state, row.index), row.expected)
            << "N = " << row.pointCount << ", i = " << row.index;
    }
}

// The increment is a product with yL - yR, which is 0 everywhere on a flat profile, so even a
// constant term of 7 adds nothing. The count of 10 shows that the steps were run rather than
// skipped.
TEST(LatticeStepTest, ZeroProfileStaysZeroForAnyCoefficients) {
    auto state = makeState(30);
    state->coefA = 3.5;
    state->coefB = -2.0;
    state->coefC = 7.0;
    state->stepsPerTick = 10;
    EXPECT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(profileOf(*state), std::vector<double>(30, 0.0));
    EXPECT_EQ(state->tickCount, 10);
}

// At an empty site y is 0, so the quadratic and linear terms vanish and just the constant one
// acts. With C = 0.612 and a stick of 0.5, site 11 sees yL - yR = 0.5 and gains 0.306, while site
// 9 sees -0.5 and gets -0.306, which the clamp turns into 0 unless negatives are allowed. Reversed
// flow swaps the two signs.
TEST(LatticeStepTest, SingleStickMovesWithTheConstantTerm) {
    struct Row {
        const char* name;
        bool smallC;
        bool allowNegative;
        int flowSign;
        double constant;  // C of the update with these settings
    };
    // This must equal the double that std::exp(-30.0) yields, since the results are compared
    // exactly; it goes with the kExponent of 30 set below.
    const double smallC = 9.357622968840175e-14;
    const Row rows[] = {
        {"normal", false, false, 1, 0.612},
        {"normal, negatives kept", false, true, 1, 0.612},
        {"normal, reversed flow", false, true, -1, 0.612},
        {"small c", true, true, 1, smallC},
        {"small c, reversed and clamped", true, false, -1, smallC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto state = makeState(30);
        state->smallCMode = row.smallC;
        state->kExponent = 30;
        state->allowNegative = row.allowNegative;
        state->flowSign = row.flowSign;
        // A power of two, so multiplying by it is exact and the expected values need no tolerance.
        const double h = 0.5;
        state->profile[10] = h;

        ASSERT_EQ(LatticeStep(*state), StepFault::None);

        std::vector<double> expected(30, 0.0);
        expected[10] = h;  // both neighbours are 0: no increment
        const double right = row.flowSign * row.constant * h;
        const double left = -right;
        expected[11] = right >= 0 || row.allowNegative ? right : 0.0;
        expected[9] = left >= 0 || row.allowNegative ? left : 0.0;
        EXPECT_EQ(profileOf(*state), expected);
        EXPECT_EQ(state->tickCount, 1);
    }
}

// With the other two terms off and a stick of 1, site 4 receives the constant term itself. Had
// coefC been used, it would read 5. Site 2 receives the same amount with a minus sign and is
// clamped to 0.
TEST(LatticeStepTest, SmallCModeUsesExpOfMinusKWhateverCoefCHolds) {
    auto state = makeState(30);
    state->smallCMode = true;
    state->kExponent = 30;
    state->coefC = 5.0;
    state->dropA = true;
    state->dropB = true;
    state->profile[3] = 1.0;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->profile[4], 9.357622968840175e-14);
    EXPECT_EQ(state->profile[2], 0.0);
    EXPECT_EQ(state->profile[3], 1.0);
}

// Without the constant term a lone stick is frozen: its own neighbours are equal, so the
// difference is 0, and at the sites beside it y is 0, which makes the quadratic and linear terms
// 0.
TEST(LatticeStepTest, DroppedConstantTermLeavesAStickAlone) {
    auto state = makeState(30);
    state->dropC = true;
    state->profile[10] = 0.5;
    const auto before = profileOf(*state);
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(profileOf(*state), before);
}

// A stick at site 0 is the right neighbour of site 29, and a stick at site 29 is the left
// neighbour of site 0. With C = 0.25 the site after the stick gains 0.25 and the site before it
// loses 0.25, so each half covers one direction of the wrap. Negatives are allowed, or the loss
// would be clamped out of sight.
TEST(LatticeStepTest, EndSitesTakeTheirNeighboursAcrossTheSeam) {
    auto state = makeState(30);
    state->allowNegative = true;
    state->dropA = true;
    state->dropB = true;
    state->coefC = 0.25;
    state->profile[0] = 1.0;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->profile[1], 0.25);
    EXPECT_EQ(state->profile[29], -0.25);

    auto other = makeState(30);
    other->allowNegative = true;
    other->dropA = true;
    other->dropB = true;
    other->coefC = 0.25;
    other->profile[29] = 1.0;
    ASSERT_EQ(LatticeStep(*other), StepFault::None);
    EXPECT_EQ(other->profile[0], 0.25);
    EXPECT_EQ(other->profile[28], -0.25);
}

// With one site, both neighbours are the site itself; with two, both are the other site. Either
// way yL - yR is 0. For n = 1, profile[1] lies outside the ring and must keep its 0.7 for that
// reason instead.
TEST(LatticeStepTest, OneOrTwoSitesNeverChange) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        auto state = makeState(n);
        state->profile[0] = 0.3;
        state->profile[1] = 0.7;
        state->stepsPerTick = 5;
        ASSERT_EQ(LatticeStep(*state), StepFault::None);
        EXPECT_EQ(state->profile[0], 0.3);
        EXPECT_EQ(state->profile[1], 0.7);
        EXPECT_EQ(state->tickCount, 5);
    }
}

TEST(LatticeStepTest, StepsPerTickZeroOrNegativeDoesNothingAtAll) {
    for (int steps : {0, -3}) {
        SCOPED_TRACE(steps);
        auto state = makeState(30);
        state->stepsPerTick = steps;
        state->tickCount = 7;
        state->profile[4] = -1.0;  // the clamp must not run either
        state->profile[5] = 2.0;
        const auto before = bitsOf(*state);
        EXPECT_EQ(LatticeStep(*state), StepFault::None);
        EXPECT_EQ(bitsOf(*state), before);
        EXPECT_EQ(state->tickCount, 7);
    }
}

// Splitting a tick into separate calls must not alter the result: nothing may carry over from one
// inner step to the next except the profile and the count.
TEST(LatticeStepTest, ThreeStepsPerTickEqualThreeSingleSteps) {
    auto batched = makeState(30);
    auto single = makeState(30);
    for (ModelState* s : {batched.get(), single.get()}) {
        s->profile[10] = 0.5;
        s->profile[20] = 1.25;
    }
    batched->stepsPerTick = 3;
    ASSERT_EQ(LatticeStep(*batched), StepFault::None);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(LatticeStep(*single), StepFault::None);
    EXPECT_EQ(batched->tickCount, 3);
    EXPECT_EQ(bitsOf(*batched), bitsOf(*single));
}

TEST(LatticeStepTest, SumIsGroupedAsQuadraticPlusLinearThenConstant) {
    // With A = 1 and B = C = 2^-53, (A + B) + C rounds to 1 twice, while
    // A + (B + C) would give 1 + 2^-52. The site's value 1 minus the sum then
    // tells the two groupings apart.
    auto state = makeState(3);
    // The wrong grouping would leave 1 - (1 + 2^-52) = -2^-52 at site 1. The clamp would turn that
    // into 0, the expected answer, so it has to be off for the test to tell the two apart.
    state->allowNegative = true;
    state->coefA = 1.0;
    state->coefB = std::ldexp(1.0, -53);
    state->coefC = std::ldexp(1.0, -53);
    state->profile[0] = 0.0;  // left neighbour of site 1
    state->profile[1] = 1.0;
    state->profile[2] = 1.0;  // right neighbour: yL - yR = -1
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(state->profile[1]), std::bit_cast<std::uint64_t>(0.0));
}

TEST(LatticeStepTest, ClampSetsNegativesAndNaNToZeroUnlessLifted) {
    struct Row {
        double value;
        double clamped;  // without allowNegative
        double kept;     // with it
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // -0 plus the increment +0 is +0 before the clamp looks at it.
    const Row rows[] = {
        {-1.0, 0.0, -1.0}, {-1e-300, 0.0, -1e-300}, {-tiny, 0.0, -tiny}, {nan, 0.0, nan},
        {-nan, 0.0, nan},  {-0.0, 0.0, 0.0},        {0.0, 0.0, 0.0},     {2.5, 2.5, 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        for (bool allowNegative : {false, true}) {
            // With every term off the step adds 0 to a lone value: only the
            // clamp acts on it.
            auto state = makeState(30);
            state->dropA = true;
            state->dropB = true;
            state->dropC = true;
            state->allowNegative = allowNegative;
            state->profile[7] = row.value;
            ASSERT_EQ(LatticeStep(*state), StepFault::None);
            const double expected = allowNegative ? row.kept : row.clamped;
            // NaN never equals itself, and its sign and payload bits are not what is being tested,
            // so it gets its own check. The other values are compared as bits to tell +0 from -0.
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(state->profile[7]));
            else
                EXPECT_EQ(std::bit_cast<std::uint64_t>(state->profile[7]),
                          std::bit_cast<std::uint64_t>(expected))
                    << "allowNegative " << allowNegative;
        }
    }
}

// A quiet NaN passes through arithmetic without raising the invalid flag, so the step reports no
// fault. In the first step sites 4 to 6 compute NaN, each from itself or a neighbour, and the
// clamp sets them to 0; the second step then starts without any NaN. Sites 3 to 7 are as far as it
// could have spread in two steps.
TEST(LatticeStepTest, NaNSpreadsQuietlyAndIsClampedAway) {
    auto state = makeState(30);
    state->dropC = true;  // keeps the stick at site 20 where it is
    state->profile[5] = std::numeric_limits<double>::quiet_NaN();
    state->profile[20] = 0.5;
    state->stepsPerTick = 2;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(state->profile[i], 0.0) << i;
    EXPECT_EQ(state->profile[20], 0.5);
}

// Guards against running the update in a mode that flushes subnormals to zero. Site 11 should get
// 0.612 * 1e-310, about 6.12e-311, which is below the normal range; flushing would give 0.
TEST(LatticeStepTest, SubnormalValuesAreKeptNotFlushed) {
    auto state = makeState(30);
    state->dropA = true;
    state->dropB = true;
    state->coefC = 0.612;
    const double tiny = 1e-310;
    ASSERT_EQ(std::fpclassify(tiny), FP_SUBNORMAL);
    state->profile[10] = tiny;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    const double expected = 0.612 * tiny;
    EXPECT_EQ(std::fpclassify(state->profile[11]), FP_SUBNORMAL);
    EXPECT_EQ(state->profile[11], expected);
    EXPECT_EQ(state->profile[10], tiny);
}

TEST(LatticeStepTest, MatchesTheSiteBySiteFormulaBitForBit) {
    // A fixed seed makes the generator deliver the same sequence on each run, so a reported trial
    // number can be reproduced. Adding or removing a draw shifts the inputs of what follows.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> value(0.0, 2.0);
    // Mild coefficients and few steps: the explicit update blows up quickly
    // for large ones, and a run that faults has nothing to compare.
    std::uniform_real_distribution<double> coefficient(-0.5, 0.5);
    for (int trial = 0; trial < 64; ++trial) {
        const int n = 1 + int(random() % 80);
        auto fast = makeState(n);
        fast->coefA = coefficient(random);
        fast->coefB = coefficient(random);
        fast->coefC = coefficient(random) * 0.1;
        // The ranges keep faults out: k is 0 to 39, so exp(-k) stays between 0 and 1, and n below
        // is at least 1, so 1/n is defined.
        fast->kExponent = int(random() % 40);
        fast->nDivisor = 1 + int(random() % 50);
        fast->flowSign = random() % 2 ? 1 : -1;
        fast->smallCMode = random() % 2;
        fast->dropA = random() % 3 == 0;
        fast->dropB = random() % 3 == 0;
        fast->dropC = random() % 3 == 0;
        fast->allowNegative = random() % 2;
        fast->stepsPerTick = 1 + int(random() % 10);
        // Roughly one site in four is scaled to at most 2e-309, a subnormal, so that ordinary and
        // subnormal values meet as neighbours; the rest lie below 0.2.
        for (int i = 0; i < n; ++i) fast->profile[i] = value(random) * (random() % 4 == 0 ? 1e-309 : 0.1);
        // Copied before either side is stepped, so both start from the same values and settings.
        auto slow = std::make_unique<ModelState>(*fast);

        ASSERT_EQ(LatticeStep(*fast), StepFault::None) << "trial " << trial;
        referenceStep(*slow);
        EXPECT_EQ(bitsOf(*fast), bitsOf(*slow)) << "trial " << trial << ", N = " << n;
        EXPECT_EQ(fast->tickCount, slow->tickCount);
    }
}

// Entry 10 is the first one past a ring of 10 sites. An update that ran over the end would show up
// in nextProfile, and a clamp that did would turn the -4 into 0.
TEST(LatticeStepTest, LeavesSitesBeyondTheRingAlone) {
    auto state = makeState(10);
    state->profile[10] = -4.0;
    state->nextProfile[10] = 9.0;
    state->profile[3] = 1.0;
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->profile[10], -4.0);
    EXPECT_EQ(state->nextProfile[10], 9.0);
}

// The count goes from 2147483647 to -2147483648. Incrementing a signed integer past its maximum is
// undefined in C++, so the step cannot rely on a plain ++ here.
TEST(LatticeStepTest, TickCountWrapsInsteadOfOverflowing) {
    auto state = makeState(5);
    state->tickCount = std::numeric_limits<std::int32_t>::max();
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(state->tickCount, std::numeric_limits<std::int32_t>::min());
}

// --- Arithmetic faults -------------------------------------------------------

TEST(LatticeFaultTest, SmallCModeWithNZeroDividesByZero) {
    // The linear term uses 1/n in small-c mode, so n = 0 faults in the first of the three steps.
    // The two adjacent sticks would change in a completed step, which makes an unchanged profile
    // meaningful.
    auto state = makeState(30);
    state->smallCMode = true;
    state->nDivisor = 0;
    state->stepsPerTick = 3;
    state->profile[10] = 0.5;
    state->profile[11] = 0.25;
    const auto before = bitsOf(*state);
    EXPECT_EQ(LatticeStep(*state), StepFault::DivisionByZero);
    EXPECT_EQ(bitsOf(*state), before);
    EXPECT_EQ(state->tickCount, 1);  // the abandoned step is counted, the rest never run

    // The same again on the next tick.
    EXPECT_EQ(LatticeStep(*state), StepFault::DivisionByZero);
    EXPECT_EQ(state->tickCount, 2);
}

TEST(LatticeFaultTest, UnusedCoefficientsCannotFault) {
    // 1/0 and exp(1000) are evaluated only where the update uses them.
    struct Row {
        const char* name;
        bool smallC;
        bool dropB;
        bool dropC;
        int k;
    };
    // Each row holds a value that would fault if it were evaluated: n is 0 in all three, and k is
    // -1000 in the last two. The first two rows rely on the drop switches to skip the term, the
    // last on normal mode, which takes coefB and coefC instead.
    const Row rows[] = {
        {"small-c mode, b off", true, true, false, 30},
        {"small-c mode, b and c off", true, true, true, -1000},
        {"normal mode", false, false, false, -1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto state = makeState(30);
        state->smallCMode = row.smallC;
        state->nDivisor = 0;
        state->kExponent = row.k;
        state->dropB = row.dropB;
        state->dropC = row.dropC;
        state->profile[10] = 0.5;
        EXPECT_EQ(LatticeStep(*state), StepFault::None);
    }
}

// The constant term is exp(-k), so k = -1000 asks for exp(1000), while a double ends near
// exp(709.8).
TEST(LatticeFaultTest, NegativeKOverflowsTheConstantTerm) {
    auto state = makeState(30);
    state->smallCMode = true;
    state->kExponent = -1000;
    state->profile[10] = 0.5;
    const auto before = bitsOf(*state);
    EXPECT_EQ(LatticeStep(*state), StepFault::Overflow);
    EXPECT_EQ(bitsOf(*state), before);
    EXPECT_EQ(state->tickCount, 1);

    // exp(-1000) merely underflows to 0, which is no fault.
    state->kExponent = 1000;
    EXPECT_EQ(LatticeStep(*state), StepFault::None);
}

TEST(LatticeFaultTest, EveryStepWithAnOverflowingConstantTermFaults) {
    // k alternating between a usable and an overflowing value, in and out of a
    // flag scope: the fault comes with the k, not with what ran before.
    auto state = makeState(30);
    state->smallCMode = true;
    state->profile[10] = 0.5;
    const int ks[] = {30, -1000, -1000, 30, 0, -1000, 30};
    for (const bool scoped : {false, true}) {
        // An optional lets the scope be opened in just the second pass and still last through the
        // whole inner loop; a scope declared inside the if would end at once.
        std::optional<StepFlagScope> flags;
        if (scoped) flags.emplace();
        for (const int k : ks) {
            state->kExponent = k;
            EXPECT_EQ(LatticeStep(*state), k == -1000 ? StepFault::Overflow : StepFault::None)
                << "k = " << k << (scoped ? " in a scope" : "");
        }
    }
}

TEST(LatticeFaultTest, GrowingProfileKeepsTheLastCompleteStep) {
    // N = 3, a = 1, c = 1, b off, values 1e100: the first two steps grow a
    // site to about 1e300, the third squares it past the range of a double.
    auto setUp = [] {
        auto state = makeState(3);
        state->coefA = 1.0;
        state->coefC = 1.0;
        state->dropB = true;
        state->profile[0] = 1e100;
        return state;
    };
    auto stepwise = setUp();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(LatticeStep(*stepwise), StepFault::None) << "step " << i + 1;
    ASSERT_GT(std::fabs(stepwise->profile[1]), 1e299);

    auto state = setUp();
    state->stepsPerTick = 5;
    EXPECT_EQ(LatticeStep(*state), StepFault::Overflow);
    // Two complete steps plus the abandoned third; the remaining two of the five never start.
    EXPECT_EQ(state->tickCount, 3);
    EXPECT_EQ(bitsOf(*state), bitsOf(*stepwise));
}

TEST(LatticeFaultTest, InfinityMinusInfinityIsInvalid) {
    // At the infinite site the sum of the terms is infinite while its two
    // neighbours are equal: infinity times zero is not a number.
    auto state = makeState(3);
    // Site 2 computes minus infinity. Arithmetic on an infinite operand is exact and raises no
    // overflow flag, so the invalid product at site 0 is the fault to report.
    state->allowNegative = true;
    state->coefA = 1.0;
    state->coefC = 1.0;
    state->dropB = true;
    state->profile[0] = std::numeric_limits<double>::infinity();
    const auto before = bitsOf(*state);
    EXPECT_EQ(LatticeStep(*state), StepFault::Invalid);
    EXPECT_EQ(bitsOf(*state), before);
}

TEST(LatticeFaultTest, CallersFloatingPointFlagsAreLeftAsTheyWere) {
    auto state = makeState(30);
    state->profile[10] = 1e-310;  // raises underflow and inexact inside

    // Start from no flags, so that anything found after the call was left behind by the step. The
    // underflow and inexact it meets on the way are not faults, and must not leak out either.
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // Flags raised before the call are no fault of the step, and survive it.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID);
    EXPECT_EQ(LatticeStep(*state), StepFault::None);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);

    state->smallCMode = true;
    state->nDivisor = 0;
    ASSERT_EQ(LatticeStep(*state), StepFault::DivisionByZero);
    // Even the flag behind the reported fault stays inside: the caller learns of it through the
    // return value alone.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(LatticeFaultTest, StepsInsideAFlagScopeReportWhatTheyReportOutside) {
    // Each set-up is stepped tick by tick twice, once inside a scope and once
    // without; inside, the caller raises every fault flag between the ticks,
    // which must not pass for a fault of the next step.
    struct Row {
        const char* name;
        void (*setUp)(ModelState&);
    };
    const Row rows[] = {
        {"no fault", [](ModelState& s) { s.profile[10] = 1e-310; }},
        {"division by zero",
         [](ModelState& s) {
             s.smallCMode = true;
             s.nDivisor = 0;
             s.profile[10] = 0.5;
         }},
        {"overflow on the third of five steps",
         [](ModelState& s) {
             s.pointCount = 3;
             s.coefA = 1.0;
             s.coefC = 1.0;
             s.dropB = true;
             s.stepsPerTick = 5;
             s.profile[0] = 1e100;
         }},
        {"infinity minus infinity",
         [](ModelState& s) {
             s.pointCount = 3;
             s.allowNegative = true;
             s.coefA = 1.0;
             s.coefC = 1.0;
             s.dropB = true;
             s.profile[0] = std::numeric_limits<double>::infinity();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto plain = makeState(30);
        auto scoped = makeState(30);
        row.setUp(*plain);
        row.setUp(*scoped);
        std::vector<StepFault> plainFaults;
        for (int tick = 0; tick < 4; ++tick) plainFaults.push_back(LatticeStep(*plain));

        std::feclearexcept(FE_ALL_EXCEPT);
        // A flag that was up beforehand, so the test can see it hidden on entering the scope and
        // put back on leaving it.
        std::feraiseexcept(FE_INVALID);
        std::vector<StepFault> scopedFaults;
        {
            const StepFlagScope flags;
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
            { const StepFlagScope nested; }
            // An inner scope puts back nothing: the outer one does that.
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
            for (int tick = 0; tick < 4; ++tick) {
                scopedFaults.push_back(LatticeStep(*scoped));
                std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
            }
        }
        // The flags from before the scope, and only those.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INVALID);
        // Flags belong to the thread, not to the test; without this the raised one would carry
        // over into the next row and later tests.
        std::feclearexcept(FE_ALL_EXCEPT);

        EXPECT_EQ(scopedFaults, plainFaults);
        EXPECT_EQ(scoped->tickCount, plain->tickCount);
        EXPECT_EQ(bitsOf(*scoped), bitsOf(*plain));
    }
}

TEST(LatticeFaultTest, DescriptionsNameTheFaultInPlainWords) {
    struct Row {
        StepFault fault;
        const char* phrase;
    };
    // Looks for a phrase within the description, so the wording around it may change freely.
    const Row rows[] = {
        {StepFault::Overflow, "overflowed"},
        {StepFault::DivisionByZero, "divided by zero"},
        {StepFault::Invalid, "invalid operation"},
    };
    for (const Row& row : rows)
        EXPECT_NE(std::string(describe(row.fault)).find(row.phrase), std::string::npos)
            << describe(row.fault);
    EXPECT_STREQ(describe(StepFault::None), "");
}

}  // namespace
}  // namespace lattirune
