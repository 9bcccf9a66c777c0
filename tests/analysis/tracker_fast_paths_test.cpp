#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/same_tracks.h"
#include "lattice_levels.h"
#include "model/lattice_level.h"
#include "reference_tracker.h"
#include "tracker_fixture.h"

// The tracker's fast paths (one pass over a profile, the sweep's quick
// rejection of pairs far apart, laps by a multiplication, sorts replaced by
// what the order already gives) against the straightforward tracker kept in
// reference_tracker.*: the same tracks, to the bit, on random runs.
namespace lattirune {
namespace {

TEST(TrackerFastPaths, BoxBallRunsGiveTheTracksOfTheStraightforwardTracker) {
    // Rows and rings from sparse to crowded (blocks nearly all in contact,
    // merging so that tracks hide in each other's peaks), short rings whose
    // blocks lap them many times (large unwrapped positions), and small
    // limits that make the tracker drop collisions and thin points as it
    // goes. Balls at random places, or:
    enum class Layout {
        Shuffled,
        // Crowded about the seam, so that the first collisions straddle it
        // and the ring order breaks there.
        AtTheSeam,
        // Pairs of balls at random gaps: many blocks of one length, whose
        // peaks lie at equal distances from several tracks' predictions.
        Pairs,
    };
    struct RowCase {
        int boxes;
        int balls;
        bool ring;
        int steps;
        std::size_t limit;  // points and collisions kept per track
        unsigned seed;
        Layout layout = Layout::Shuffled;
    };
    const RowCase cases[] = {
        {1000, 300, true, 400, 4096, 1},
        {1000, 100, true, 400, 4096, 2},
        {1000, 450, true, 300, 4096, 3},
        {1000, 490, true, 300, 4096, 9},
        {60, 20, true, 3000, 16, 4},
        {37, 9, true, 4000, 8, 5},
        {400, 60, false, 300, 4096, 6},
        {1000, 300, false, 200, 32, 7},
        {200, 40, true, 1500, 64, 8},
        {300, 60, true, 600, 4096, 10, Layout::AtTheSeam},
        {1000, 120, true, 800, 4096, 11, Layout::AtTheSeam},
        {500, 160, true, 600, 4096, 12, Layout::Pairs},
        {1000, 400, true, 400, 4096, 13, Layout::Pairs},
        {600, 120, false, 300, 4096, 14, Layout::Pairs},
    };
    for (const RowCase& c : cases) {
        std::mt19937 random(c.seed);
        std::vector<std::uint8_t> row(std::size_t(c.boxes), 0);
        if (c.layout == Layout::AtTheSeam) {
            // The balls among the 3 x balls boxes centred on the seam.
            std::fill_n(row.begin(), c.balls, std::uint8_t{1});
            std::shuffle(row.begin(), row.begin() + 3 * c.balls, random);
            std::rotate(row.begin(), row.begin() + 3 * c.balls / 2, row.end());
        } else if (c.layout == Layout::Pairs) {
            // Gaps of 1 to 4 boxes between pairs; the rest of the row empty
            // (in a row, its second half).
            row.clear();
            const std::size_t room = std::size_t(c.ring ? c.boxes : c.boxes / 2);
            for (int placed = 0; placed < c.balls && row.size() + 2 <= room; placed += 2) {
                row.insert(row.end(), 2, std::uint8_t{1});
                row.insert(row.end(), 1 + random() % 4, std::uint8_t{0});
            }
            row.resize(std::size_t(c.boxes), 0);
        } else if (c.ring) {
            std::fill_n(row.begin(), c.balls, std::uint8_t{1});
            std::shuffle(row.begin(), row.end(), random);
        } else {
            // Balls in the first half, so that they take a while to leave.
            std::fill_n(row.begin(), c.balls, std::uint8_t{1});
            std::shuffle(row.begin(), row.begin() + c.boxes / 2, random);
        }
        TrackerSettings settings;
        settings.maxPointsPerTrack = c.limit;
        settings.maxCollisionsPerTrack = c.limit;
        SolitonTracker fast(settings);
        reference::ReferenceTracker plain(settings);
        auto state = std::make_unique<ModelState>();
        setPointCount(*state, c.boxes);
        std::copy(row.begin(), row.end(), state->cells.data());
        for (int step = 0; step <= c.steps; ++step) {
            const std::span<const std::uint8_t> cells(state->cells.data(), std::size_t(c.boxes));
            fast.observeCells(cells, step, c.ring);
            plain.observeCells(cells, step, c.ring);
            if (c.ring) {
                ASSERT_TRUE(
                    RingStep(std::span<std::uint8_t>(state->cells.data(), std::size_t(c.boxes))).ok());
            } else {
                BoxBallStep(*state);
            }
        }
        const std::string where = std::to_string(c.boxes) + " boxes, seed " + std::to_string(c.seed);
        const auto got = fast.tracks();
        ASSERT_FALSE(got.empty()) << where;
        expectSameTracks(got, plain.tracks(), where);
    }
}

TEST(TrackerFastPaths, LatticeRunsGiveTheTracksOfTheStraightforwardTracker) {
    // A gas of pulses of random heights on rings of several sizes (crowded
    // enough that they overtake each other), watched every few steps; in gases
    // of close heights the pulses trade heights as they pass, and the pairs
    // in contact are linked by height. The crowded gas watched every 25 steps
    // leaves a few pairs of tracks with each other's soliton after their
    // contact, which the tracker then trades back (its identity checks).
    // Small point limits thin the tracks' points while they are traded.
    struct RingCase {
        int sites;
        int spacing;  // one pulse in this many sites, on average
        int stepsPerCall;
        int calls;
        unsigned seed;
        double lowest = 0.2;  // the range of the heights
        double highest = 2.0;
        std::size_t limit = 4096;  // points kept per track
    };
    const RingCase cases[] = {
        {300, 30, 1, 400, 11},
        {1000, 60, 5, 200, 12},
        {4000, 200, 5, 60, 13},
        {97, 20, 3, 500, 14},
        {2000, 25, 2, 150, 15},
        {1000, 30, 2, 600, 16, 0.8, 1.2},
        {500, 20, 1, 1500, 17, 1.0, 1.3},
        {1000, 10, 25, 600, 7, 0.8, 1.3},
        {1000, 10, 25, 600, 7, 0.8, 1.3, 2},
        {1000, 10, 25, 600, 7, 0.8, 1.3, 13},
        {500, 20, 1, 1500, 17, 1.0, 1.3, 100},
    };
    for (const RingCase& c : cases) {
        auto state = std::make_unique<ModelState>();
        setPointCount(*state, c.sites);
        state->smallCMode = true;
        state->dropA = true;
        std::mt19937_64 random(c.seed);
        std::uniform_real_distribution<double> height(c.lowest, c.highest);
        for (int i = 0; i < c.sites; ++i)
            state->profile[i] = random() % std::uint64_t(c.spacing) == 0 ? height(random) : 0.0;
        TrackerSettings settings;
        settings.maxPointsPerTrack = c.limit;
        SolitonTracker fast(settings);
        reference::ReferenceTracker plain(settings);
        for (int call = 0; call < c.calls; ++call) {
            const std::span<const double> profile(state->profile.data(), std::size_t(c.sites));
            fast.observe(profile, state->tickCount);
            plain.observe(profile, state->tickCount);
            for (int s = 0; s < c.stepsPerCall; ++s) ASSERT_EQ(LatticeStep(*state), StepFault::None);
        }
        const std::string where = std::to_string(c.sites) + " sites, seed " + std::to_string(c.seed) + ", " +
                                  std::to_string(c.limit) + " points";
        const auto got = fast.tracks();
        ASSERT_FALSE(got.empty()) << where;
        expectSameTracks(got, plain.tracks(), where);
    }
}

// The peak finder at each instruction set of the lattice step that this
// processor runs (its pass over the ring is built for each).
class PeakFinderLevel : public AtEachLatticeLevel {};

TEST_P(PeakFinderLevel, PeaksOfAnyProfileAreThoseOfTheScanFromTheLowestSite) {
    // Profiles made to be hard on the scan: few distinct levels (plateaus,
    // also across the seam and over a whole ring), values that are not
    // finite, minima anywhere (zeros of either sign among them, which are
    // equal however a vector minimum orders them), and lengths around the
    // scan's blocks and beyond its stretches.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(24);
    PeakRule rule;
    PeakScratch fastScratch;
    PeakScratch plainScratch;
    std::vector<SolitonPeak> got;
    std::vector<SolitonPeak> want;
    int profiles = 0;
    int peaksSeen = 0;
    for (const int n : {3, 4, 5, 16, 17, 18, 19, 33, 34, 35, 50, 65, 66, 67, 100, 257, 1000, 4200}) {
        for (const int levels : {2, 3, 5, 1000}) {
            for (const double spread : {0.0, 2.0}) {
                for (int round = 0; round < 30; ++round) {
                    std::vector<double> profile;
                    for (int i = 0; i < n; ++i)
                        profile.push_back(double(random() % unsigned(levels)) * 0.25 - 0.1);
                    if (round % 6 == 1) profile[random() % unsigned(n)] = nan;
                    if (round % 6 == 2) profile[random() % unsigned(n)] = (random() % 2 != 0) ? inf : -inf;
                    if (round % 6 == 3) std::fill(profile.begin(), profile.end(), 0.5);
                    if (round % 6 == 4)
                        for (double& v : profile)
                            if (v < 0.0) v = (random() % 2 != 0) ? -0.0 : 0.0;
                    rule.spreadFactor = spread;
                    FindProfilePeaksAt(profile, rule, fastScratch, got, GetParam());
                    reference::FindProfilePeaks(profile, rule, plainScratch, want);
                    ++profiles;
                    peaksSeen += int(want.size());
                    ASSERT_EQ(got.size(), want.size()) << "n = " << n << ", round " << round;
                    for (std::size_t k = 0; k < got.size(); ++k) {
                        EXPECT_TRUE(sameDoubleBits(got[k].position, want[k].position))
                            << "n = " << n << ", round " << round << ", peak " << k;
                        EXPECT_TRUE(sameDoubleBits(got[k].amplitude, want[k].amplitude))
                            << "n = " << n << ", round " << round << ", peak " << k;
                    }
                }
            }
        }
    }
    // The table must have exercised peaks, not just flat rings.
    EXPECT_GT(peaksSeen, profiles);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PeakFinderLevel, testing::ValuesIn(kLatticeLevels), levelTestName);

}  // namespace
}  // namespace lattirune
