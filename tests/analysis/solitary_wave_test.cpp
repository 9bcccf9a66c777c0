#include "analysis/solitary_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lattirune {
namespace {

// "4) Make 6 solitons": small-c form with n = 21, k = 20, the a term off.
WaveEquation sixSolitons() {
    WaveEquation eq;
    eq.b = 1.0 / 21.0;
    eq.c = std::exp(-20.0);
    return eq;
}

// A raised background with all three terms and the flow reversed: wide waves
// of the KdV kind that move towards lower sites.
WaveEquation raisedBackground() {
    WaveEquation eq;
    eq.a = 0.2;
    eq.b = 1.0 / 21.0;
    eq.c = 0.001;
    eq.flowSign = -1;
    eq.background = 0.1;
    return eq;
}

// The functional equation at points off the grid, through the wave's own
// interpolation: a wave that solves only the grid's equations, or samples
// them badly, fails here.
double offGridResidual(const SolitaryWave& w) {
    const WaveEquation& eq = w.equation;
    double worst = 0.0;
    const double reach = w.gridLength() / 4.0;
    for (double z = -reach; z <= reach; z += 0.0371) {
        const double u = w.at(z);
        const double r = w.at(z - w.speed) - u - eq.flowSign * eq.p(u) * (w.at(z - 1.0) - w.at(z + 1.0));
        worst = std::max(worst, std::abs(r));
    }
    return worst;
}

TEST(SolitaryWaveTest, SolvesTheFunctionalEquationBetweenTheGridPoints) {
    const struct Row {
        const char* what;
        WaveEquation equation;
        double amplitude;
    } rows[] = {
        {"six solitons, smallest", sixSolitons(), 0.26},
        {"six solitons, unit height", sixSolitons(), 1.0},
        {"six solitons, tallest", sixSolitons(), 2.25},
        {"raised background, reversed flow", raisedBackground(), 0.05},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const WaveSolve solve = SolveSolitaryWave(row.equation, row.amplitude);
        ASSERT_TRUE(solve.found) << solve.error;
        const SolitaryWave& w = solve.wave;
        EXPECT_NEAR(w.at(0.0) - row.equation.background, row.amplitude, 1e-9 * row.amplitude);
        // The peak is the top: no point of the profile stands higher.
        EXPECT_LE(*std::max_element(w.values.begin(), w.values.end()), w.at(0.0) + 1e-12);
        EXPECT_LT(offGridResidual(w), 1e-7 * row.amplitude + w.tail);
        EXPECT_LT(w.residual, 1e-9 * row.amplitude);
        // It moves the way the flow goes.
        EXPECT_GT(w.speed * row.equation.flowSign, 0.0);
    }
}

// The lattice ODE's soliton from its definition, written out afresh:
// y(n) = z0 T(-n-1) T(-n+2) / (T(-n) T(-n+1)), T(j) = 1 + exp(2 kappa (j +
// n0) + 2 z0 b sinh(2 kappa) t).
double kacVanMoerbeke(double z0, double b, double kappa, double n, double t) {
    auto T = [&](double j) {
        return 1.0 + std::exp(2.0 * kappa * j + 2.0 * z0 * b * std::sinh(2.0 * kappa) * t);
    };
    return z0 * T(-n - 1.0) * T(-n + 2.0) / (T(-n) * T(-n + 1.0));
}

TEST(SolitaryWaveTest, TheOdeSolitonIsExactAndMatchesItsDefinition) {
    const double z0 = 0.3;
    const double b = 0.7;
    const double kappa = 0.8;
    const double speed = b * z0 * std::sinh(2.0 * kappa) / kappa;
    for (double n = -4.0; n <= 4.0; n += 1.0) {
        for (double t : {-1.0, 0.0, 0.6}) {
            // dy(n)/dt = b y(n) (y(n-1) - y(n+1)), by central differences.
            const double h = 1e-5;
            const double rate =
                (kacVanMoerbeke(z0, b, kappa, n, t + h) - kacVanMoerbeke(z0, b, kappa, n, t - h)) / (2 * h);
            const double y = kacVanMoerbeke(z0, b, kappa, n, t);
            EXPECT_NEAR(
                rate,
                b * y * (kacVanMoerbeke(z0, b, kappa, n - 1, t) - kacVanMoerbeke(z0, b, kappa, n + 1, t)),
                1e-8);
            // The profile is the same soliton at x = n - speed t.
            EXPECT_NEAR(OdeSolitonProfile(z0, kappa, n - speed * t), y, 1e-12);
        }
    }
    // Its peak height, at x = 1/2, and the kappa solved back from it.
    const double peak = z0 * std::pow(std::cosh(1.5 * kappa) / std::cosh(0.5 * kappa), 2.0);
    EXPECT_NEAR(OdeSolitonProfile(z0, kappa, 0.5), peak, 1e-12);
    EXPECT_NEAR(OdeSolitonKappa(z0, peak - z0), kappa, 1e-10);
}

// With P shrunk by eps the map is the ODE's Euler step of length eps: the
// wave's speed per unit of eps and its profile tend to the ODE soliton's at
// first order, their errors halving with eps.
TEST(SolitaryWaveTest, SmallStepsTendToTheOdeSoliton) {
    const double height = 1.0;
    const double z0 = 0.05;  // b y + c = b (y + z0)
    double lastError = 0.0;
    double lastProfileError = 0.0;
    for (const double eps : {0.08, 0.04, 0.02}) {
        SCOPED_TRACE(eps);
        WaveEquation eq;
        eq.b = eps;
        eq.c = eps * z0;
        const WaveSolve solve = SolveSolitaryWave(eq, height);
        ASSERT_TRUE(solve.found) << solve.error;
        const double kappa = OdeSolitonKappa(z0, height);
        const double odeSpeed = z0 * std::sinh(2.0 * kappa) / kappa;
        const double error = std::abs(solve.wave.speed / eps - odeSpeed) / odeSpeed;
        // The profile too, on the ODE's level z0 below the lattice's 0.
        double profileError = 0.0;
        for (double x = -3.0; x <= 3.0; x += 0.25)
            profileError = std::max(profileError,
                                    std::abs(solve.wave.at(x) + z0 - OdeSolitonProfile(z0, kappa, x + 0.5)));
        if (lastError > 0.0) {
            EXPECT_NEAR(error / lastError, 0.5, 0.06);
            EXPECT_NEAR(profileError / lastProfileError, 0.5, 0.06);
        }
        lastError = error;
        lastProfileError = profileError;
    }
    EXPECT_LT(lastError, 0.02);
    EXPECT_LT(lastProfileError, 0.05 * height);
}

// At small heights and a small step the wave is the continuum's KdV
// soliton: v = s (2 P(y0) + 2/3 P'(y0) H) + O(H^2), the excess over the
// linear speed tending to the KdV term as H shrinks. (The map's shelf
// behind a wave grows relative to H as H shrinks, by about P'(y0) per unit
// of H: the step must be small too.)
TEST(SolitaryWaveTest, SmallWavesMoveAtTheKdvSpeed) {
    WaveEquation eq;
    eq.b = 0.002;
    eq.background = 0.2;
    double lastMiss = 1.0;
    for (const double height : {0.04, 0.01}) {
        SCOPED_TRACE(height);
        const WaveSolve solve = SolveSolitaryWave(eq, height);
        ASSERT_TRUE(solve.found) << solve.error;
        const double linear = 2.0 * eq.p(eq.background);
        const double kdv = 2.0 / 3.0 * eq.slope(eq.background) * height;
        const double miss = std::abs((solve.wave.speed - linear) / kdv - 1.0);
        EXPECT_LT(miss, 0.6 * lastMiss);
        lastMiss = miss;
    }
    EXPECT_LT(lastMiss, 0.02);
}

TEST(SolitaryWaveTest, RefusesWhatHasNoWaveAndSaysWhy) {
    WaveEquation noLevel;  // P = b y on the level 0: P(0) = 0
    noLevel.b = 0.05;
    WaveEquation reversedSlope = sixSolitons();
    reversedSlope.b = -reversedSlope.b;
    WaveEquation badSign = sixSolitons();
    badSign.flowSign = 0;
    WaveEquation infinite = sixSolitons();
    infinite.a = INFINITY;
    const struct Row {
        const char* what;
        WaveEquation equation;
        double amplitude;
        const char* named;
    } rows[] = {
        {"zero height", sixSolitons(), 0.0, "amplitude"},
        {"negative height", sixSolitons(), -1.0, "amplitude"},
        {"height not a number", sixSolitons(), NAN, "amplitude"},
        {"P(background) = 0", noLevel, 1.0, "P(background)"},
        {"P and P' of opposite signs", reversedSlope, 1.0, "P'(background)"},
        {"flow sign 0", badSign, 1.0, "flow_sign"},
        {"infinite coefficient", infinite, 1.0, "coefficients"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const WaveSolve solve = SolveSolitaryWave(row.equation, row.amplitude);
        EXPECT_FALSE(solve.found);
        EXPECT_NE(solve.error.find(row.named), std::string::npos) << solve.error;
        const double amplitudes[] = {0.5, row.amplitude};
        const WaveFamily family = SolitaryWaveFamily(row.equation, amplitudes);
        EXPECT_EQ(family.end, FamilyEnd::Refused);
    }
}

TEST(SolitaryWaveTest, AFamilyGrowsInSpeedAndSaysWhereItEnds) {
    const double amplitudes[] = {0.25, 0.5, 1.0, 1.5, 2.0, 2.5};
    const WaveFamily family = SolitaryWaveFamily(sixSolitons(), amplitudes);
    ASSERT_EQ(family.end, FamilyEnd::Complete) << family.reason;
    ASSERT_EQ(family.waves.size(), std::size(amplitudes));
    for (std::size_t i = 1; i < family.waves.size(); ++i) {
        EXPECT_GT(family.waves[i].speed, family.waves[i - 1].speed);
        // Each continued wave is the one a fresh solve finds.
        if (i == 3) {
            const WaveSolve fresh = SolveSolitaryWave(sixSolitons(), amplitudes[i]);
            ASSERT_TRUE(fresh.found);
            EXPECT_NEAR(fresh.wave.speed, family.waves[i].speed, 1e-9 * fresh.wave.speed);
        }
    }
}

TEST(SolitaryWaveTest, SitesSampleTheWaveWithItsPeakWhereAsked) {
    const WaveSolve solve = SolveSolitaryWave(raisedBackground(), 0.05);
    ASSERT_TRUE(solve.found) << solve.error;
    const SolitaryWave& w = solve.wave;
    const int points = 300;
    for (const double center : {10.0, 150.4, 299.75}) {
        SCOPED_TRACE(center);
        const std::vector<double> sites = w.sites(points, center);
        ASSERT_EQ(sites.size(), std::size_t(points));
        for (const int site : {0, 9, 10, 11, 150, 151, 298, 299}) {
            const double distance = std::remainder(site - center, double(points));
            EXPECT_NEAR(sites[std::size_t(site)], w.at(distance), 1e-10) << site;
        }
        const auto top = std::max_element(sites.begin(), sites.end()) - sites.begin();
        EXPECT_LE(std::abs(std::remainder(double(top) - center, double(points))), 0.5);
    }
}

}  // namespace
}  // namespace lattirune
