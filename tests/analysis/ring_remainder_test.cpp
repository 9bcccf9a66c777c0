#include "analysis/ring_remainder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace lattirune {
namespace {

// The remainder must be fmod's to the last bit, the sign of a zero included:
// tracks and collisions on a ring are computed from it.
// Both ways of taking the laps, by a division and by the inverse of n, are
// held to it.
void expectSameAsFmod(double x, double n) {
    const double want = std::fmod(x, n);
    for (const double got : {RingRemainder(x, n), RingRemainder(x, n, 1.0 / n)}) {
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << "x = " << x << ", n = " << n;
            continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
            << std::hexfloat << "x = " << x << ", n = " << n << ": " << got << " against " << want;
    }
}

TEST(RingRemainder, AgreesWithFmodBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    for (const double n : {1.0, 3.0, 7.0, 199.0, 1000.0, 1024.0, 999999.0}) {
        // Whole laps (zeros of either sign), just inside and outside a lap,
        // the edges of the exact range, and what only fmod can take.
        const std::vector<double> cases = {0.0,
                                           -0.0,
                                           n,
                                           -n,
                                           2.0 * n,
                                           -3.0 * n,
                                           std::nextafter(n, 0.0),
                                           std::nextafter(n, inf),
                                           -std::nextafter(n, inf),
                                           std::nextafter(2.0 * n, 0.0),
                                           n + 0.5,
                                           -n - 0.5,
                                           1e6 * n + 0.25,
                                           -(1e6 * n + 0.75),
                                           tiny,
                                           -tiny,
                                           std::nextafter(0x1p52, 0.0),
                                           -std::nextafter(0x1p52, 0.0),
                                           0x1p52,
                                           0x1p52 + 1.0,
                                           -0x1p60,
                                           1e300,
                                           inf,
                                           -inf,
                                           nan};
        for (const double x : cases) expectSameAsFmod(x, n);
    }
}

TEST(RingRemainder, AgreesWithFmodOnRandomPositions) {
    // Unwrapped positions of many laps either way: block centres on whole
    // and half boxes, predictions anywhere between, and values near whole
    // laps where the quotient rounds up to the next lap.
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> anywhere(-1e9, 1e9);
    std::uniform_int_distribution<long long> laps(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    for (const double n : {7.0, 1000.0, 1024.0}) {
        for (int i = 0; i < 20000; ++i) {
            const double x = anywhere(random);
            expectSameAsFmod(x, n);
            expectSameAsFmod(std::round(2.0 * x) / 2.0, n);
            double nearLap = double(laps(random)) * n;
            for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1)
                nearLap = std::nextafter(nearLap, k > 0 ? 1e300 : -1e300);
            expectSameAsFmod(nearLap, n);
        }
    }
}

}  // namespace
}  // namespace lattirune
