/*
 * Checks FindPeaks against hand-computed rings and then, bit for bit, against greedyPeaks, a plain
 * reference that sums each window afresh. makeProfile fills a new ModelState, FindPeaks returns
 * one window sum per pass and leaves its marks in siteAvailable, and takenSites turns those marks
 * into a list. The marks are the shared state, so takenSites means something only after FindPeaks
 * has run on the same state. The reference keeps its own list of available sites and leaves the
 * state as it was.
 */
#include "model/peaks.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "model/model_state.h"
#include "model/number_text.h"

namespace lattirune {
namespace {

using Peaks = std::array<double, kPeakPasses>;

// Sites not listed keep the zero a new state starts with. Sites index the profile directly and
// unchecked, and a site listed twice keeps its last value.
std::unique_ptr<ModelState> makeProfile(int pointCount, const std::vector<std::pair<int, double>>& values) {
    auto state = std::make_unique<ModelState>();
    state->pointCount = pointCount;
    for (const auto& [site, value] : values) state->profile[site] = value;
    return state;
}

// A mark of 0 means taken. The list comes out in ascending order, so expected lists must be
// sorted, and marks at or past pointCount are not read.
std::vector<int> takenSites(const ModelState& state) {
    std::vector<int> taken;
    for (int i = 0; i < state.pointCount; ++i)
        if (state.siteAvailable[i] == 0) taken.push_back(i);
    return taken;
}

TEST(FindPeaksTest, SixSticksAreFoundLargestFirst) {
    auto state = makeProfile(30, {{2, 2.25}, {7, 2.0}, {12, 1.5}, {17, 1.0}, {22, 0.5}, {27, 0.25}});
    const Peaks peaks = FindPeaks(*state);
    EXPECT_EQ(peaks, (Peaks{2.25, 2.0, 1.5, 1.0, 0.5, 0.25}));

    // Shown in the labels by the tracking rule.
    std::vector<std::string> shown;
    for (double p : peaks) shown.push_back(formatTracked(p));
    EXPECT_EQ(shown, (std::vector<std::string>{"2.25", "2", "1.5", "1", "0.5", "0.25"}));

    // Each stick is found in the window of which it is the first site (its
    // left neighbour is the earliest centre reaching the stick's value).
    EXPECT_EQ(takenSites(*state),
              (std::vector<int>{0, 1, 2, 5, 6, 7, 10, 11, 12, 15, 16, 17, 20, 21, 22, 25, 26, 27}));
}

TEST(FindPeaksTest, Cases) {
    struct Row {
        const char* name;
        int pointCount;
        std::vector<std::pair<int, double>> values;
        Peaks peaks;
        // The union over all six passes, including passes that found nothing.
        std::vector<int> taken;
    };
    // In the tie row the windows centred on 4, 5 and 6 all sum to 1, as do those on 14, 15 and 16.
    // Pass one keeps centre 4 and takes 3, 4, 5; pass two keeps centre 14 and takes 13, 14, 15;
    // the other four find nothing and take 29, 0, 1. In the row of four ones, centre 6 sums to 3,
    // after which only site 8 is left to count, and the earliest window reaching it is centred on
    // 7.
    const Row rows[] = {
        {"no positive sum: every pass takes out the window around site 0",
         30,
         {},
         {0, 0, 0, 0, 0, 0},
         {0, 1, 29}},
        {"negative values count as no peak", 30, {{5, -1.0}, {6, -2.0}}, {0, 0, 0, 0, 0, 0}, {0, 1, 29}},
        {"ties keep the earliest window",
         30,
         {{5, 1.0}, {15, 1.0}},
         {1, 1, 0, 0, 0, 0},
         {0, 1, 3, 4, 5, 13, 14, 15, 29}},
        {"later passes add only available sites",
         30,
         {{5, 1.0}, {6, 1.0}, {7, 1.0}, {8, 1.0}},
         {3, 1, 0, 0, 0, 0},
         {0, 1, 5, 6, 7, 8, 29}},
        {"window across the seam", 30, {{29, 1.0}, {0, 2.0}, {1, 1.0}}, {4, 0, 0, 0, 0, 0}, {0, 1, 29}},
        {"one site: the window is the site three times", 1, {{0, 1.0}}, {3, 0, 0, 0, 0, 0}, {0}},
        {"two sites: the window counts the other site twice",
         2,
         {{0, 1.0}, {1, 2.0}},
         {5, 0, 0, 0, 0, 0},
         {0, 1}},
        {"a NaN window never wins",
         30,
         {{10, std::numeric_limits<double>::quiet_NaN()}, {20, 0.5}},
         {0.5, 0, 0, 0, 0, 0},
         {0, 1, 18, 19, 20, 29}},
        {"forty sites, peaks beyond site 30",
         40,
         {{35, 3.0}, {38, 1.0}},
         {3, 1, 0, 0, 0, 0},
         {0, 1, 33, 34, 35, 36, 37, 38, 39}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto state = makeProfile(row.pointCount, row.values);
        EXPECT_EQ(FindPeaks(*state), row.peaks);
        EXPECT_EQ(takenSites(*state), row.taken);
    }
}

TEST(FindPeaksTest, MarksEverySiteOfALongRingAndNothingBeyond) {
    auto state = makeProfile(199, {{150, 1.0}});
    // A sentinel just past the ring: it must still be 7 at the end.
    state->siteAvailable[199] = 7;
    // Leaves every mark at taken, as if from an earlier search. FindPeaks has to reset them
    // itself, or takenSites would list all 199 sites.
    for (int i = 0; i < 199; ++i) state->siteAvailable[i] = 0;
    const Peaks peaks = FindPeaks(*state);
    EXPECT_EQ(peaks[0], 1.0);
    EXPECT_EQ(takenSites(*state), (std::vector<int>{0, 1, 148, 149, 150, 198}));
    EXPECT_EQ(state->siteAvailable[199], 7);
}

// The six greedy passes as the definition states them: every pass sums every
// window afresh over the sites still available.
Peaks greedyPeaks(const ModelState& state, std::vector<int>& taken) {
    const int n = state.pointCount;
    std::vector<bool> available(std::size_t(n), true);
    // The remainder of a negative number is negative in C++, hence the second step: with n = 30,
    // site -1 gives -1 + 30 = 29.
    const auto ring = [n](int i) { return ((i % n) + n) % n; };
    Peaks peaks{};
    for (int pass = 0; pass < kPeakPasses; ++pass) {
        // Starting from 0 at site 0 means that a pass without a positive sum reports 0 and takes
        // the window around site 0.
        double best = 0.0;
        int bestSite = 0;
        for (int i = 0; i < n; ++i) {
            const int sites[3] = {ring(i - 1), i, ring(i + 1)};
            double w = 0.0;
            if (pass == 0) {
                // Centre, left, right: floating-point sums depend on their order, and the results
                // are compared bit for bit.
                w = (state.profile[i] + state.profile[sites[0]]) + state.profile[sites[2]];
            } else {
                for (const int site : sites)
                    if (available[std::size_t(site)]) w += state.profile[site];
            }
            // Strictly greater, so the earliest of equal windows stays, and a NaN sum, for which
            // the comparison is false, never wins.
            if (w > best) {
                best = w;
                bestSite = i;
            }
        }
        peaks[std::size_t(pass)] = best;
        // On rings of one or two sites some of these three coincide; marking a site twice changes
        // nothing.
        for (const int site : {ring(bestSite - 1), bestSite, ring(bestSite + 1)})
            available[std::size_t(site)] = false;
    }
    taken.clear();
    for (int i = 0; i < n; ++i)
        if (!available[std::size_t(i)]) taken.push_back(i);
    return peaks;
}

TEST(FindPeaksTest, AgreesWithTheGreedyPassesOnRandomRings) {
    // Small whole numbers make ties, and with zeros of both signs, negative
    // values, infinities and NaNs they try every comparison the passes make.
    const double specials[] = {0.0,
                               -0.0,
                               -1.0,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               1e-310};
    // The fixed seed gives the same rings on each run, so a reported N and trial can be
    // reproduced.
    std::mt19937 random(24);
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 11, 30, 50, 199, 1024}) {
        for (int trial = 0; trial < 200; ++trial) {
            auto state = makeProfile(n, {});
            for (int i = 0; i < n; ++i) {
                const unsigned pick = random() % 16;
                // Picks 0 to 6 of 16 take a special value, the rest a number from 0 to 4, scaled
                // to quarters in every third trial.
                state->profile[i] =
                    pick < 7 ? specials[pick] : double(random() % 5) * (trial % 3 == 0 ? 0.25 : 1.0);
                // Even trials stay finite, so that infinities and NaNs do not decide the outcome
                // of every ring.
                if (trial % 2 == 0 && !std::isfinite(state->profile[i])) state->profile[i] = 2.0;
            }
            std::vector<int> expectedTaken;
            const Peaks expected = greedyPeaks(*state, expectedTaken);
            const Peaks peaks = FindPeaks(*state);
            for (int pass = 0; pass < kPeakPasses; ++pass) {
                // Comparing bits also tells 0.0 from -0.0, which == treats as equal.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(peaks[std::size_t(pass)]),
                          std::bit_cast<std::uint64_t>(expected[std::size_t(pass)]))
                    << "N = " << n << ", trial " << trial << ", pass " << pass;
            }
            ASSERT_EQ(takenSites(*state), expectedTaken) << "N = " << n << ", trial " << trial;
        }
    }
}

}  // namespace
}  // namespace lattirune
