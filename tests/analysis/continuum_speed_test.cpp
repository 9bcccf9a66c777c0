#include "analysis/continuum_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tracker_fixture.h"

namespace lattirune {
namespace {

// The small-amplitude law against the lattice itself: a wide solitary wave
// of the continuum equation (KdV: H sech^2(k x) with k^2 = b H / (2 c);
// modified KdV: H sech(k x) with k^2 = a H^2 / c) put on a ring of 200 sites
// and followed for 8,000 steps. The law's part beyond the linear speed 2 s c
// is what the nonlinearity adds; the tracker's speed must agree with it.
TEST(ContinuumSpeed, WideSolitaryWavesMoveAsTheLawSays) {
    struct Case {
        const char* what;
        double a;  // 0: the a term off
        double b;  // 0: the b term off
        double height;
        int sign;
    };
    constexpr double c = 0.005625;
    const Case cases[] = {
        {"KdV, 7.5 sites wide", 0.0, 0.01, 0.02, 1},
        {"KdV, 4.7 sites wide", 0.0, 0.01, 0.05, 1},
        {"KdV, flow reversed", 0.0, 0.01, 0.05, -1},
        {"modified KdV, 2.5 sites wide", 1.0, 0.0, 0.03, 1},
    };
    for (const Case& k : cases) {
        TrackedRun run;
        ModelState& s = *run.state;
        BeginPresetModel(s);
        s.smallCMode = false;
        s.dropA = k.a == 0.0;
        s.coefA = k.a;
        s.dropB = k.b == 0.0;
        s.coefB = k.b;
        s.dropC = false;
        s.coefC = c;
        s.flowSign = k.sign;
        s.pointCount = 200;
        s.stepsPerTick = 1;
        s.tickCount = 0;
        const double kappa =
            k.b != 0.0 ? std::sqrt(k.b * k.height / (2.0 * c)) : std::sqrt(k.a / c) * k.height;
        for (int i = 0; i < 200; ++i) {
            const double sech = 1.0 / std::cosh(kappa * (i - 100.0));
            s.profile[i] = k.b != 0.0 ? k.height * sech * sech : k.height * sech;
        }
        run.runLatticeTo(8000);
        const auto tracks = run.tracker.tracks();
        ASSERT_EQ(tracks.size(), 1u) << k.what;
        const Track& pulse = tracks[0];
        const ContinuumSpeed law = ContinuumSpeedOf(s, 0.0);
        const double linear = k.sign * 2.0 * c;
        const double added = law.at(pulse.meanAmplitude) - linear;
        EXPECT_GT(std::abs(added), 0.01 * std::abs(linear)) << k.what << ": the nonlinearity shows";
        EXPECT_NEAR(pulse.speed - linear, added, 0.1 * std::abs(added)) << k.what;
        EXPECT_EQ(pulse.speed > 0.0, k.sign > 0) << k.what;
    }
}

TEST(ContinuumSpeed, CoefficientsAreThoseTheLatticeSteps) {
    const auto state = std::make_unique<ModelState>();
    ModelState& s = *state;
    s.smallCMode = true;
    s.nDivisor = 20;
    s.kExponent = 10;
    s.coefA = 3.0;
    s.dropA = false;
    s.dropB = false;
    s.dropC = false;
    s.flowSign = -1;
    // About y0 = 0.5: f = a y0^2 + b y0 + c, f' = 2 a y0 + b.
    const ContinuumSpeed law = ContinuumSpeedOf(s, 0.5);
    EXPECT_DOUBLE_EQ(law.level, 3.0 * 0.25 + 0.05 * 0.5 + std::exp(-10.0));
    EXPECT_DOUBLE_EQ(law.slope, 3.0 + 0.05);
    EXPECT_EQ(law.flow, -1.0);
    const double h = 0.9 / 3.0;
    EXPECT_NEAR(law.at(0.9), -(2.0 * law.level + 2.0 * law.slope * h / 3.0 + 3.0 * h * h / 3.0), 1e-15);
    // A term switched off counts as 0.
    s.dropA = true;
    s.dropC = true;
    const ContinuumSpeed bOnly = ContinuumSpeedOf(s, 0.0);
    EXPECT_EQ(bOnly.level, 0.0);
    EXPECT_EQ(bOnly.quadratic, 0.0);
    EXPECT_DOUBLE_EQ(bOnly.slope, 0.05);
}

}  // namespace
}  // namespace lattirune
