#include "analysis/soliton_peaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace lattirune {
namespace {

std::vector<SolitonPeak> peaksOf(const std::vector<double>& profile, PeakRule rule = {}) {
    PeakScratch scratch;
    std::vector<SolitonPeak> peaks;
    FindProfilePeaks(profile, rule, scratch, peaks);
    return peaks;
}

TEST(ProfilePeaks, ProfilesWithoutSolitons) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> profiles = {
        {},
        {2.0},
        {2.0, 0.0},       // two sites: each is both neighbours of the other
        {0.7, 0.7, 0.7},  // flat
        std::vector<double>(1024, 0.25),
        {0.0, 1e-4, 0.0, 0.0, 0.0},  // below the absolute floor
        {nan, inf, nan, 0.0},        // read as 0: flat
    };
    for (const auto& profile : profiles)
        EXPECT_TRUE(peaksOf(profile).empty()) << "profile of " << profile.size() << " sites";
}

TEST(ProfilePeaks, ThreeSitesAreTheSmallestRing) {
    const auto peaks = peaksOf({0.0, 1.0, 0.0});
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_DOUBLE_EQ(peaks[0].position, 1.0);
    EXPECT_DOUBLE_EQ(peaks[0].amplitude, 1.0);
}

TEST(ProfilePeaks, PositionIsRefinedBetweenSites) {
    // A pulse half-way through a hop from site 4 to site 5: the parabola's
    // vertex lies between them, nearer the higher one; the window holds both.
    std::vector<double> y(30, 0.0);
    y[4] = 0.472;
    y[5] = 1.48;
    const auto peaks = peaksOf(y);
    ASSERT_EQ(peaks.size(), 1u);
    const double expected = 5.0 + 0.5 * (0.472 - 0.0) / ((0.472 - 2.0 * 1.48) + 0.0);
    EXPECT_DOUBLE_EQ(peaks[0].position, expected);
    EXPECT_NEAR(peaks[0].amplitude, 1.952, 1e-12);
}

TEST(ProfilePeaks, RingSeamAndPlateaus) {
    struct Case {
        const char* what;
        std::vector<double> y;
        double position;
        double amplitude;
    };
    const Case cases[] = {
        // The left neighbour of site 0 is site 9; the vertex crosses the seam.
        {"peak at site 0 leaning back over the seam",
         {1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5},
         10.0 + 0.5 * 0.5 / (0.5 - 2.0) - 0.0,
         1.5},
        {"peak at the last site", {0, 0, 0, 0, 0, 0, 0, 0, 0.2, 1.0}, 9.0 + 0.5 * 0.2 / (0.2 - 2.0), 1.2},
        {"plateau of three", {0, 0, 1, 1, 1, 0, 0, 0}, 3.0, 3.0},
        {"plateau of two, window on its left middle", {0, 0.5, 1, 1, 0, 0, 0, 0}, 2.5, 2.5},
        {"plateau across the seam", {1, 1, 0, 0, 0, 0, 0, 1}, 0.0, 3.0},
    };
    for (const Case& c : cases) {
        const auto peaks = peaksOf(c.y);
        ASSERT_EQ(peaks.size(), 1u) << c.what;
        EXPECT_NEAR(peaks[0].position, c.position, 1e-12) << c.what;
        EXPECT_NEAR(peaks[0].amplitude, c.amplitude, 1e-12) << c.what;
    }
    // A shoulder (a plateau that rises on) is no peak.
    EXPECT_EQ(peaksOf({0, 1, 1, 2, 0, 0, 0, 0, 0, 0}).size(), 1u);
}

TEST(ProfilePeaks, BackgroundAndThresholds) {
    // Pulses on a level of 0.15: amplitudes are measured above it.
    std::vector<double> y(60, 0.15);
    y[10] = 1.15;  // amplitude 1
    y[30] = 0.19;  // amplitude 0.04: below 5 % of the largest
    y[45] = 0.25;  // amplitude 0.1: kept
    const auto peaks = peaksOf(y);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_NEAR(peaks[0].position, 10.0, 1e-12);
    EXPECT_NEAR(peaks[0].amplitude, 1.0, 1e-12);
    EXPECT_NEAR(peaks[1].position, 45.0, 1e-12);
    EXPECT_NEAR(peaks[1].amplitude, 0.1, 1e-12);

    EXPECT_EQ(peaksOf(y, {.absoluteFloor = 0.5, .relativeFloor = 0.0}).size(), 1u);
    EXPECT_EQ(peaksOf(y, {.absoluteFloor = 0.0, .relativeFloor = 0.0}).size(), 3u);

    // Solitons covering a few of many sites do not move the median.
    std::vector<double> sample;
    EXPECT_DOUBLE_EQ(ProfileBackground(y, sample), 0.15);
    EXPECT_LE(sample.size(), std::size_t(kBackgroundSampleSites));
    EXPECT_DOUBLE_EQ(ProfileBackground({}, sample), 0.0);
}

TEST(ProfilePeaks, ScratchIsReusedAcrossRingSizes) {
    PeakScratch scratch;
    std::vector<SolitonPeak> peaks;
    std::vector<double> big(1024, 0.0);
    big[700] = 2.0;
    FindProfilePeaks(big, {}, scratch, peaks);
    ASSERT_EQ(peaks.size(), 1u);
    // A shorter ring afterwards must not see the longer one's leftovers.
    std::vector<double> small(10, 0.0);
    small[3] = 1.0;
    FindProfilePeaks(small, {}, scratch, peaks);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_DOUBLE_EQ(peaks[0].position, 3.0);
}

TEST(BallBlocks, BlocksAreLengthsAtTheirCentres) {
    const std::vector<std::uint8_t> cells = {1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1};
    std::vector<SolitonPeak> blocks;
    FindBallBlocks(cells, blocks);
    ASSERT_EQ(blocks.size(), 4u);
    const double centres[] = {0.5, 4.0, 7.5, 11.0};
    const double lengths[] = {2, 1, 4, 1};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(blocks[k].position, centres[k]) << k;
        EXPECT_DOUBLE_EQ(blocks[k].amplitude, lengths[k]) << k;
    }
    // The row is no ring: balls at both ends are two blocks.
    FindBallBlocks(std::vector<std::uint8_t>{1, 0, 0, 1}, blocks);
    EXPECT_EQ(blocks.size(), 2u);
    FindBallBlocks({}, blocks);
    EXPECT_TRUE(blocks.empty());
}

TEST(BallBlocks, OnARingTheBallsAtBothEndsAreOneBlock) {
    const struct {
        std::vector<std::uint8_t> cells;
        std::vector<double> centres;
        std::vector<double> lengths;
    } cases[] = {
        // Two at the end and one at the start: boxes 8, 9 and 10 = 0, centred on 9.
        {{1, 0, 0, 1, 0, 0, 0, 0, 1, 1}, {3.0, 9.0}, {1, 3}},
        // One at the end and two at the start: boxes 9, 10 = 0 and 11 = 1, centred on 0.
        {{1, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0.0, 5.0}, {3, 1}},
        // Three at the end and three at the start: boxes 7 ... 12, centred on 9.5.
        {{1, 1, 1, 0, 0, 0, 0, 1, 1, 1}, {9.5}, {6}},
        // One at the end and four at the start: boxes 9 ... 13, centred past the seam on 1.
        {{1, 1, 1, 1, 0, 0, 0, 0, 0, 1}, {1.0}, {5}},
        // No ball at one of the ends: nothing to join.
        {{0, 1, 0, 0, 1, 1}, {1.0, 4.5}, {1, 2}},
        // A full row is one block, not one joined to itself.
        {{1, 1, 1, 1}, {1.5}, {4}},
    };
    std::vector<SolitonPeak> blocks;
    for (const auto& c : cases) {
        FindBallBlocks(c.cells, blocks, true);
        ASSERT_EQ(blocks.size(), c.centres.size());
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            EXPECT_DOUBLE_EQ(blocks[k].position, c.centres[k]) << k;
            EXPECT_DOUBLE_EQ(blocks[k].amplitude, c.lengths[k]) << k;
        }
    }
}

// Blocks as the definition gives them, one box at a time: each run of
// boxes holding anything but 0, at the centre of its boxes; on a ring, the
// runs at both ends of a row that is not full are one run across the seam,
// centred modulo the row's length.
std::vector<SolitonPeak> blocksByDefinition(const std::vector<std::uint8_t>& cells, bool ring) {
    struct Run {
        std::size_t start;
        std::size_t length;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == 0) continue;
        if (i > 0 && cells[i - 1] != 0)
            ++runs.back().length;
        else
            runs.push_back({i, 1});
    }
    const double n = double(cells.size());
    if (ring && runs.size() > 1 && cells.front() != 0 && cells.back() != 0) {
        runs.back().length += runs.front().length;
        runs.erase(runs.begin());
    }
    std::vector<SolitonPeak> blocks;
    for (const Run& run : runs) {
        double centre = double(run.start) + (double(run.length) - 1.0) / 2.0;
        if (centre >= n) centre -= n;
        blocks.push_back({centre, double(run.length)});
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const SolitonPeak& a, const SolitonPeak& b) { return a.position < b.position; });
    return blocks;
}

TEST(BallBlocks, RandomRowsAndRingsGiveTheBlocksOfTheDefinition) {
    // Lengths about the 8 cells of a load and the 64 of a word, a ball
    // density from sparse to nearly full, and balls of any non-zero value.
    std::mt19937 random(24);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    for (const std::size_t n : {255u, 256u, 257u, 1000u, 1024u, 4097u}) lengths.push_back(n);
    std::vector<SolitonPeak> blocks;
    std::size_t seamJoins = 0;
    for (const std::size_t n : lengths) {
        for (const double density : {0.0, 0.05, 0.3, 0.5, 0.8, 0.97, 1.0}) {
            std::bernoulli_distribution ball(density);
            std::vector<std::uint8_t> cells(n);
            for (auto& c : cells) c = ball(random) ? std::uint8_t(1 + random() % 255) : std::uint8_t{0};
            const std::vector<SolitonPeak> rowBlocks = blocksByDefinition(cells, false);
            for (const bool ring : {false, true}) {
                const std::vector<SolitonPeak> expected = ring ? blocksByDefinition(cells, true) : rowBlocks;
                FindBallBlocks(cells, blocks, ring);
                ASSERT_EQ(blocks.size(), expected.size())
                    << n << " boxes, density " << density << ", ring " << ring;
                for (std::size_t k = 0; k < blocks.size(); ++k) {
                    EXPECT_EQ(blocks[k].position, expected[k].position) << n << " boxes, block " << k;
                    EXPECT_EQ(blocks[k].amplitude, expected[k].amplitude) << n << " boxes, block " << k;
                }
                if (ring && expected.size() < rowBlocks.size()) ++seamJoins;
            }
        }
    }
    // The table reached rings whose end blocks join across the seam.
    EXPECT_GT(seamJoins, 100u);
}

}  // namespace
}  // namespace lattirune
