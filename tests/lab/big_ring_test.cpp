#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "lab/lab_observer.h"
#include "model/lattice.h"
#include "model/lattice_shared.h"
#include "model/model_state.h"

namespace lattirune {
namespace {

struct Equation {
    double a = 1.0;
    double b = 0.01;
    double c = 0.612;
    int sign = 1;
    bool clamp = true;
};

// y(n) += s*P(y(n))*(y(n-1) - y(n+1)), P(y) = ((a*y)*y + b*y) + c, every
// site from the old row, then values not >= 0 set to 0 when clamped: a
// plain loop over a copy, neighbours by explicit wrapping.
std::vector<double> plainSteps(std::vector<double> y, int steps, const Equation& e) {
    const std::size_t n = y.size();
    std::vector<double> next;
    for (int step = 0; step < steps; ++step) {
        next.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const double left = y[i == 0 ? n - 1 : i - 1];
            const double right = y[i + 1 == n ? 0 : i + 1];
            const double p = ((e.a * y[i]) * y[i] + e.b * y[i]) + e.c;
            double v = y[i] + (e.sign * p) * (left - right);
            if (e.clamp && !(v >= 0.0)) v = 0.0;
            next.push_back(v);
        }
        y.swap(next);
    }
    return y;
}

std::vector<double> pulseGas(int n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> height(0.0, 0.9);
    std::vector<double> y;
    for (int i = 0; i < n; ++i) y.push_back(random() % 50 == 0 ? height(random) : 0.0);
    return y;
}

std::unique_ptr<ModelState> ringOf(const std::vector<double>& y, const Equation& e, int threads) {
    auto state = std::make_unique<ModelState>();
    setPointCount(*state, std::int32_t(y.size()));
    std::copy(y.begin(), y.end(), state->profile.data());
    state->coefA = e.a;
    state->coefB = e.b;
    state->coefC = e.c;
    state->flowSign = e.sign;
    state->allowNegative = !e.clamp;
    state->stepThreads = threads;
    return state;
}

::testing::AssertionResult sameBits(const ModelState& state, const std::vector<double>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(state.profile[std::ptrdiff_t(i)]) !=
            std::bit_cast<std::uint64_t>(expected[i]))
            return ::testing::AssertionFailure()
                   << "site " << i << ": " << state.profile[std::ptrdiff_t(i)] << " against " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

TEST(BigRingTest, StepsAsThePlainLoopOnOneThreadAndOnSeveral) {
    const struct {
        int n;
        int steps;
        Equation equation;
    } cases[] = {
        {kParallelRing, 6, {}},                                 // the smallest shared ring
        {262147, 5, {0.7, -0.25, 0.05, -1, false}},             // stretches not of 8 sites
        {150001, 4, {2.5, -1.5, 0.2, 1, true}},                 // the clamp at work
        {kSiteCapacity + 1, 3, {1.001, 0.01, 0.612, 1, true}},  // just past the fixed room
    };
    for (const auto& c : cases) {
        const std::vector<double> start = pulseGas(c.n, unsigned(c.n));
        const std::vector<double> expected = plainSteps(start, c.steps, c.equation);
        for (const int threads : {1, 2, 3, 8, 0}) {
            SCOPED_TRACE(::testing::Message() << "n " << c.n << ", threads " << threads);
            auto state = ringOf(start, c.equation, threads);
            ASSERT_EQ(LatticeSteps(*state, c.steps), StepFault::None);
            EXPECT_EQ(state->tickCount, c.steps);
            EXPECT_TRUE(sameBits(*state, expected));
            EXPECT_EQ(state->profile.size(), std::size_t(c.n));
        }
    }
}

TEST(BigRingTest, AFaultInAnyThreadsStretchAbandonsTheStepAndLeavesTheCallersFlags) {
    const int n = 200000;
    const std::vector<double> start = pulseGas(n, 7);
    for (const int site : {3, 120001, n - 1}) {  // the first, a middle and the last stretch
        std::vector<double> y;
        for (int i = 0; i < n; ++i)
            y.push_back(i == site ? 1e200 : start[std::size_t(i)]);  // (a*y)*y overflows
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(::testing::Message() << "site " << site << ", threads " << threads);
            auto state = ringOf(y, Equation{}, threads);
            std::feclearexcept(FE_ALL_EXCEPT);
            EXPECT_EQ(LatticeSteps(*state, 5), StepFault::Overflow);
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
            EXPECT_EQ(state->tickCount, 1);  // the abandoned step counts
            EXPECT_TRUE(sameBits(*state, y));
        }
    }
}

TEST(BigRingTest, ThreadsAreSharedOnlyWhereEachHasAStretchWorthIt) {
    const struct {
        int n;
        int requested;
        int threads;
    } rows[] = {
        {kParallelRing - 1, 8, 1}, {kParallelRing, 4, 4}, {kParallelRing, 64, 6},
        {1000000, 1, 1},           {1000000, 3, 3},
    };
    for (const auto& row : rows)
        EXPECT_EQ(stepThreadCount(row.n, row.requested), row.threads) << row.n << " " << row.requested;
    EXPECT_GE(stepThreadCount(1000000, 0), 1);
}

TEST(BigRingTest, TheSiteArraysFollowNAndKeepTheFixedRoom) {
    ModelState state;
    for (int i = 0; i < kSiteCapacity; ++i) state.profile[i] = i * 0.5;
    setPointCount(state, 3000);
    EXPECT_EQ(state.profile.size(), 3000u);
    EXPECT_EQ(state.cells.size(), 3000u);
    EXPECT_EQ(state.siteAvailable.size(), 3000u);
    EXPECT_EQ(state.profile[1023], 511.5);
    EXPECT_EQ(state.profile[2999], 0.0);
    setPointCount(state, 10);
    EXPECT_EQ(state.profile.size(), std::size_t(kSiteCapacity));
    EXPECT_EQ(state.profile[1023], 511.5);  // entries past N up to the room keep their values
    EXPECT_EQ(siteCount(state), 10);

    // A copy, as an undo snapshot takes, owns its own sites.
    setPointCount(state, 5000);
    ModelState copy = state;
    copy.profile[4000] = 2.0;
    EXPECT_EQ(state.profile[4000], 0.0);
    EXPECT_TRUE(copy.cells.sameBytes(state.cells));
    EXPECT_FALSE(copy.profile.sameBytes(state.profile));
}

TEST(BigRingTest, TheSpaceTimeHistoryHoldsALongRingDecimatedToItsTallestValues) {
    SpaceTimeObserver observer;
    observer.on = true;
    const int n = 10000;  // 2.44 sites a column
    std::vector<double> y;
    std::vector<std::uint8_t> cells;
    for (int i = 0; i < n; ++i) {
        y.push_back(i == 7777 ? 3.0 : 0.25);
        cells.push_back(0);
    }
    observer.tickStepped(TickEvent{1, false, false, y, cells});
    ASSERT_EQ(observer.history.sites(), kSpaceTimeWidestRow);
    EXPECT_EQ(observer.ringSites, n);
    const auto row = observer.history.row(0);
    // Column j holds sites j*n/W ... (j+1)*n/W - 1.
    const int column = int(std::int64_t(7777) * kSpaceTimeWidestRow / n);
    ASSERT_LE(std::int64_t(column) * n / kSpaceTimeWidestRow, 7777);
    ASSERT_GT(std::int64_t(column + 1) * n / kSpaceTimeWidestRow, 7777);
    for (int j = 0; j < kSpaceTimeWidestRow; ++j)
        ASSERT_EQ(row[std::size_t(j)], j == column ? 3.0 : 0.25) << "column " << j;

    // A ring of another length decimated to the same width starts a picture
    // of its own: its columns hold other sites than the rows before.
    observer.tickStepped(TickEvent{2, false, false, y, cells});
    ASSERT_EQ(observer.history.size(), 2u);
    observer.tickStepped(TickEvent{3, false, false, std::span(y).first(9000), cells});
    EXPECT_EQ(observer.history.size(), 1u);
    EXPECT_EQ(observer.history.sites(), kSpaceTimeWidestRow);
    EXPECT_EQ(observer.ringSites, 9000);

    // Cells: a column shows a ball when any box of its run holds one.
    cells.back() = 1;
    observer.tickStepped(TickEvent{4, true, false, y, cells});
    const auto cellRow = observer.history.row(observer.history.size() - 1);
    for (int j = 0; j < kSpaceTimeWidestRow; ++j)
        ASSERT_EQ(cellRow[std::size_t(j)], j == kSpaceTimeWidestRow - 1 ? 1.0 : 0.0) << "column " << j;

    // A ring within the width is held as it is.
    observer.tickStepped(TickEvent{5, false, false, std::span(y).first(50), cells});
    EXPECT_EQ(observer.history.sites(), 50);
    EXPECT_EQ(observer.ringSites, 50);
}

TEST(BigRingTest, ADecimatedColumnIsTheLargestOfItsSitesTakenFromTheFirstOn) {
    // Columns of 40 or 41 sites, several times the chains the decimation
    // folds in side by side, filled from a few values that are hard on a
    // maximum: a NaN is kept only as a column's first site, and of -0 and +0
    // the first one counts when nothing is larger.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, -0.0, 0.0, -inf, -1.5, 2.5, inf, 1e-310};
    const int n = 40 * kSpaceTimeWidestRow + 2000;
    std::mt19937 random(5);
    std::vector<double> y;
    for (int i = 0; i < n; ++i) {
        // Some columns draw from the values up to the zeros only, so that a
        // zero is their largest.
        const bool lowColumn = (std::int64_t(i) * kSpaceTimeWidestRow / n) % 3 == 0;
        y.push_back(values[random() % (lowColumn ? 4u : 8u)]);
    }
    SpaceTimeObserver observer;
    observer.on = true;
    observer.tickStepped(TickEvent{1, false, false, y, {}});
    ASSERT_EQ(observer.history.sites(), kSpaceTimeWidestRow);
    const auto row = observer.history.row(0);
    int zeros = 0;
    int nans = 0;
    for (int j = 0; j < kSpaceTimeWidestRow; ++j) {
        const std::int64_t from = std::int64_t(j) * n / kSpaceTimeWidestRow;
        const std::int64_t to = std::int64_t(j + 1) * n / kSpaceTimeWidestRow;
        double largest = y[std::size_t(from)];
        for (std::int64_t i = from + 1; i < to; ++i)
            largest = largest < y[std::size_t(i)] ? y[std::size_t(i)] : largest;
        zeros += largest == 0.0;
        nans += largest != largest;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(row[std::size_t(j)]), std::bit_cast<std::uint64_t>(largest))
            << "column " << j << ": " << row[std::size_t(j)] << " against " << largest;
    }
    // The table held the cases it is made for.
    EXPECT_GT(zeros, 100);
    EXPECT_GT(nans, 100);
}

}  // namespace
}  // namespace lattirune
