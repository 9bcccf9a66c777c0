#include "model/equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "model/model_state.h"
#include "special_values.h"

namespace lattirune {
namespace {

using special_values::kNaN;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DiscriminantRow {
    double a, b, c;
    double expected;
    double tolerance;  // 0: the result must be exactly `expected`
};

TEST(Discriminant, TableOfCoefficients) {
    const DiscriminantRow rows[] = {
        {1.0, 0.01, 0.612, -2.4479, 1e-12},      // the load values
        {1.001, 0.01, 0.612, -2.450348, 1e-12},  // after start-up
        {0.0, 2.0, 5.0, 4.0, 0.0},               // no a: b*b alone
        {1.0, 0.0, -1.0, 4.0, 0.0},              // negative c makes D positive
        {-0.00025, 0.0, 1.0, 0.001, 0.0},        // exactly at the snap: kept
        {0.000225, 0.0, 1.0, 0.0, 0.0},          // -0.0009 snaps to 0
        {-0.000225, 0.0, 1.0, 0.0, 0.0},         // +0.0009 snaps to 0
        {4.08497e-5, 0.01, 0.612, 0.0, 0.0},     // a solved for D = 0, rounded
        {kNaN, 0.01, 0.612, 0.0, 0.0},           // NaN shows as 0
        {kInf, 0.0, 0.0, 0.0, 0.0},              // inf * 0 is NaN: 0 as well
    };
    for (const auto& r : rows) {
        const double d = discriminant(r.a, r.b, r.c);
        if (r.tolerance == 0.0)
            EXPECT_EQ(d, r.expected) << "a=" << r.a << " b=" << r.b << " c=" << r.c;
        else
            EXPECT_NEAR(d, r.expected, r.tolerance) << "a=" << r.a << " b=" << r.b << " c=" << r.c;
    }
}

TEST(Discriminant, SnapKeepsEverythingFromOneThousandthOn) {
    const struct {
        double in, out;
    } rows[] = {
        {0.0009, 0.0},  {-0.0009, 0.0},   {0.000999999, 0.0}, {-0.0, 0.0},  {kNaN, 0.0},
        {0.001, 0.001}, {-0.001, -0.001}, {-2.4479, -2.4479}, {kInf, kInf}, {-kInf, -kInf},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(snapDiscriminant(r.in), r.out) << "in=" << r.in;
        EXPECT_FALSE(std::signbit(snapDiscriminant(r.in)) && r.out == 0.0)
            << "the snap gives +0, in=" << r.in;
    }
}

TEST(Discriminant, FormedInTheWideFormat) {
    // b = 2^27 + 1: b*b = 2^54 + 2^28 + 1 needs 55 bits, so a double drops
    // the 1 and D would come out 0; the wide format keeps it.
    const double b = 134217729.0;           // 2^27 + 1
    const double a = 0.25;                  // 4a = 1
    const double c = 18014398777917440.0;   // 2^54 + 2^28, exact in a double
    EXPECT_EQ(discriminant(a, b, c), 1.0);  // double arithmetic would give 0
}

struct SolveRow {
    const char* what;
    std::optional<double> got;
    std::optional<double> expected;  // empty: no finite real value
    double tolerance;
};

TEST(SolveForZeroDiscriminant, TableOfSolutions) {
    const SolveRow rows[] = {
        {"a = b*b/(4c)", solveForA(0.01, 0.612), 4.0849673202614e-5, 1e-17},
        {"b = -sqrt(4ca)", solveForB(1.0, 0.612), -1.5646085772486, 1e-12},
        {"c = b*b/(4a)", solveForC(1.0, 0.01), 0.000025, 1e-19},
        {"small-c a, n=21 k=20", solveForASmallC(21, 20), 275036.96, 0.01},
        {"small-c a, n=1 k=0", solveForASmallC(1, 0), 0.25, 0.0},
        {"small-c a, negative n", solveForASmallC(-2, 0), 0.0625, 0.0},
        {"b with a = 0", solveForB(0.0, 0.612), -0.0, 0.0},
        {"b, both negative", solveForB(-1.0, -0.25), -1.0, 0.0},
        // No finite real value: the button keeps the coefficient.
        {"a with c = 0", solveForA(0.01, 0.0), std::nullopt, 0.0},
        {"a with b = c = 0", solveForA(0.0, 0.0), std::nullopt, 0.0},
        {"small-c a with n = 0", solveForASmallC(0, 20), std::nullopt, 0.0},
        {"small-c a, exp(-k) = 0", solveForASmallC(21, 100000), std::nullopt, 0.0},
        {"small-c a beyond a double", solveForASmallC(1, 800), std::nullopt, 0.0},
        {"c with a = 0", solveForC(0.0, 0.01), std::nullopt, 0.0},
        {"c with a = -0", solveForC(-0.0, 0.01), std::nullopt, 0.0},
        {"b with 4ac < 0", solveForB(1.0, -0.612), std::nullopt, 0.0},
        {"b with a NaN", solveForB(kNaN, 0.612), std::nullopt, 0.0},
        {"a beyond a double", solveForA(1e200, 1e-200), std::nullopt, 0.0},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(r.got.has_value(), r.expected.has_value()) << r.what;
        if (!r.expected) continue;
        EXPECT_NEAR(*r.got, *r.expected, r.tolerance) << r.what;
    }
}

TEST(SolveForZeroDiscriminant, SolutionsZeroTheDiscriminant) {
    const double a = 1.0, b = 0.01, c = 0.612;
    EXPECT_EQ(discriminant(*solveForA(b, c), b, c), 0.0);
    EXPECT_EQ(discriminant(a, *solveForB(a, c), c), 0.0);
    EXPECT_EQ(discriminant(a, b, *solveForC(a, b)), 0.0);
}

TEST(SolveForZeroDiscriminant, ModelPicksTheFormulaOfItsMode) {
    ModelState model;
    model.coefB = 0.01;
    model.coefC = 0.612;
    model.nDivisor = 21;
    model.kExponent = 20;
    EXPECT_EQ(solveForA(model), solveForA(0.01, 0.612));
    model.smallCMode = true;
    EXPECT_EQ(solveForA(model), solveForASmallC(21, 20));
    // The small-c solution ignores the stored b and c.
    model.coefC = 0.0;
    EXPECT_TRUE(solveForA(model).has_value());
}

}  // namespace
}  // namespace lattirune
