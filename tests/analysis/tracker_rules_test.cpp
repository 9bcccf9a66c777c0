#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/soliton_tracker.h"

namespace lattirune {
namespace {

// A ring with pulses of the given heights at the given (integer) sites.
std::vector<double> ring(int sites, std::initializer_list<std::pair<int, double>> pulses) {
    std::vector<double> y(std::size_t(sites), 0.0);
    for (const auto& [site, height] : pulses) y[std::size_t(site)] = height;
    return y;
}

TEST(TrackerRules, NothingToTrack) {
    SolitonTracker tracker;
    const std::vector<std::vector<double>> profiles = {
        {}, {1.0}, {1.0, 0.0}, std::vector<double>(30, 0.4), std::vector<double>(1024, 0.0)};
    std::int64_t step = 0;
    for (const auto& y : profiles)
        for (int k = 0; k < 3; ++k) tracker.observe(y, step++);
    EXPECT_TRUE(tracker.tracks().empty());
}

TEST(TrackerRules, ThreeSitesHoldATrackThatWrapsEveryThreeSites) {
    SolitonTracker tracker;
    // A pulse that moves one site per call round a ring of three.
    for (int step = 0; step < 7; ++step) {
        std::vector<double> y(3, 0.0);
        y[std::size_t(step % 3)] = 1.0;
        tracker.observe(y, step);
    }
    const auto tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_DOUBLE_EQ(tracks[0].points.back().position, 6.0);
    EXPECT_DOUBLE_EQ(tracks[0].speed, 1.0);
}

TEST(TrackerRules, APeakThatVanishesAloneEndsItsTrack) {
    SolitonTracker tracker;
    tracker.observe(ring(40, {{10, 1.0}}), 0);
    tracker.observe(ring(40, {{10, 1.0}}), 1);
    tracker.observe(ring(40, {}), 2);
    tracker.observe(ring(40, {{30, 1.0}}), 3);
    const auto tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_FALSE(tracks[0].alive);
    EXPECT_EQ(tracks[0].lastStep, 1);
    EXPECT_TRUE(tracks[1].alive);
    EXPECT_EQ(tracks[1].firstStep, 3);
    EXPECT_EQ(tracks[1].id, 2);
}

TEST(TrackerRules, StepOrderStartsAndSkipsRuns) {
    SolitonTracker tracker;
    tracker.observe(ring(40, {{10, 1.0}}), 0);
    tracker.observe(ring(40, {{10, 1.0}}), 5);
    // The same step again (a preview tick): ignored, even with another profile.
    tracker.observe(ring(40, {{20, 1.0}}), 5);
    auto tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].points.size(), 2u);
    EXPECT_TRUE(tracks[0].alive);

    // An earlier step is a new run: the old track ends where it was.
    tracker.observe(ring(40, {{10, 1.0}}), 0);
    tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_FALSE(tracks[0].alive);
    EXPECT_EQ(tracks[0].lastStep, 5);
    EXPECT_TRUE(tracks[1].alive);

    // So is another ring size, and the box-ball row.
    tracker.observe(ring(41, {{10, 1.0}}), 1);
    const std::vector<std::uint8_t> cells = {0, 1, 1, 0};
    tracker.observeCells(cells, 2);
    tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(std::count_if(tracks.begin(), tracks.end(), [](const Track& t) { return t.alive; }), 1);
    EXPECT_EQ(tracks.back().meanAmplitude, 2.0);

    tracker.reset();
    EXPECT_TRUE(tracker.tracks().empty());
    tracker.observe(ring(40, {{10, 1.0}}), 0);
    EXPECT_EQ(tracker.tracks().at(0).id, 1);
}

TEST(TrackerRules, PointsAreThinnedButTheFitsUseEverySighting) {
    // A pulse moving 0.1 site per step on a long ring, with a wobble that only
    // every sighting averages out exactly.
    const auto runWith = [](std::size_t maxPoints) {
        TrackerSettings settings;
        settings.maxPointsPerTrack = maxPoints;
        SolitonTracker tracker(settings);
        std::vector<double> y(1000, 0.0);
        for (int step = 0; step < 1000; ++step) {
            const double centre = 100.0 + 0.1 * step;
            const int site = int(centre);
            const double fraction = centre - site;
            std::fill(y.begin(), y.end(), 0.0);
            y[std::size_t(site)] = 1.0 - 0.5 * fraction;
            y[std::size_t(site + 1)] = 0.5 + 0.5 * fraction;
            tracker.observe(y, step);
        }
        return tracker.tracks();
    };
    const auto all = runWith(100000);
    const auto thinned = runWith(64);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(thinned.size(), 1u);
    EXPECT_EQ(all[0].points.size(), 1000u);
    const auto& points = thinned[0].points;
    EXPECT_LE(points.size(), 64u);
    EXPECT_GE(points.size(), 32u);
    EXPECT_EQ(points.front().step, 0);
    // Evenly spread: every kept point is the same number of steps from the next.
    for (std::size_t k = 1; k < points.size(); ++k)
        EXPECT_EQ(points[k].step - points[k - 1].step, points[1].step - points[0].step);
    EXPECT_GT(points.back().step, 900);
    EXPECT_NEAR(all[0].speed, 0.1, 0.01);
    EXPECT_DOUBLE_EQ(thinned[0].speed, all[0].speed);
    EXPECT_DOUBLE_EQ(thinned[0].meanAmplitude, all[0].meanAmplitude);
}

TEST(TrackerRules, EndedTracksBeyondTheLimitAreDropped) {
    TrackerSettings settings;
    settings.maxEndedTracks = 3;
    SolitonTracker tracker(settings);
    // Each call shows a pulse far from the last: the old track ends, a new one starts.
    for (int step = 0; step < 10; ++step) tracker.observe(ring(100, {{(step * 37) % 100, 1.0}}), step);
    const auto tracks = tracker.tracks();
    ASSERT_EQ(tracks.size(), 4u);  // three ended and the live one
    EXPECT_EQ(tracks.front().id, 7);
    EXPECT_EQ(tracks.back().id, 10);
    EXPECT_TRUE(tracks.back().alive);
}

}  // namespace
}  // namespace lattirune
