#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tracker_fixture.h"

namespace lattirune {
namespace {

void placeBlock(ModelState& state, int start, int length) {
    for (int i = start; i < start + length; ++i) state.cells[i] = 1;
}

TEST(BoxBallTracking, FreeBlocksMoveTheirLengthAndCollisionsShiftByTwiceTheShorter) {
    // Blocks of 4, 2 and 1 balls, the longest at the back: the 4 passes the
    // 2 and then the 1, the 2 passes the 1, and the 4 runs off the row's end.
    TrackedRun run;
    run.state->pointCount = 300;
    placeBlock(*run.state, 5, 4);
    placeBlock(*run.state, 40, 2);
    placeBlock(*run.state, 70, 1);
    run.runCellsTo(80);

    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 3u);
    const int lengths[] = {4, 2, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        const Track& t = tracks[k];
        EXPECT_EQ(t.meanAmplitude, lengths[k]) << t.id;
        EXPECT_DOUBLE_EQ(t.speed, lengths[k]) << t.id;
        EXPECT_EQ(t.firstStep, 0) << t.id;
    }
    // The 4 starts at site 5 and leaves the row of 300 after step 72.
    EXPECT_FALSE(tracks[0].alive);
    EXPECT_EQ(tracks[0].lastStep, 72);
    EXPECT_TRUE(tracks[1].alive && tracks[2].alive);

    // The box-ball shift: the longer block gains, the shorter loses twice the
    // shorter one's length.
    struct Expected {
        std::size_t track;
        int other;
        double shift;
    };
    const Expected expected[] = {
        {0, 2, 4.0}, {0, 3, 2.0}, {1, 1, -4.0}, {1, 3, 2.0}, {2, 1, -2.0}, {2, 2, -2.0},
    };
    for (const Expected& e : expected) {
        const auto& collisions = tracks[e.track].collisions;
        const auto found = std::find_if(collisions.begin(), collisions.end(),
                                        [&](const Collision& c) { return c.otherId == e.other; });
        ASSERT_NE(found, collisions.end()) << "track " << tracks[e.track].id << " with " << e.other;
        EXPECT_DOUBLE_EQ(found->phaseShift, e.shift) << "track " << tracks[e.track].id << " with " << e.other;
    }
    EXPECT_EQ(tracks[0].collisions.size() + tracks[1].collisions.size() + tracks[2].collisions.size(), 6u);
}

TEST(BoxBallTracking, OnARingBlocksCrossTheSeamAsOneTrackEach) {
    // Blocks of 3 and 1 on a ring of 40: the 3 laps the ring three times and
    // passes the 1 again and again; every block crosses the seam.
    TrackedRun run;
    run.state->pointCount = 40;
    placeBlock(*run.state, 5, 3);
    placeBlock(*run.state, 20, 1);
    run.runRingTo(50);

    const auto tracks = run.tracker.tracks();
    ASSERT_EQ(tracks.size(), 2u) << "no track ends or starts at the seam";
    const double lengths[] = {3, 1};
    for (std::size_t k = 0; k < 2; ++k) {
        const Track& t = tracks[k];
        EXPECT_TRUE(t.alive) << t.id;
        EXPECT_EQ(t.meanAmplitude, lengths[k]) << t.id;
        EXPECT_DOUBLE_EQ(t.speed, lengths[k]) << t.id;
        EXPECT_EQ(t.firstStep, 0) << t.id;
        EXPECT_EQ(t.lastStep, 50) << t.id;
        // Unwrapped: the last position lies laps beyond the first.
        EXPECT_GT(t.points.back().position - t.points.front().position, 40.0) << t.id;
    }
    // The 3 gains 2 sites on every pass, the 1 loses 2.
    ASSERT_GE(tracks[0].collisions.size(), 2u);
    for (const Collision& c : tracks[0].collisions) EXPECT_DOUBLE_EQ(c.phaseShift, 2.0);
    for (const Collision& c : tracks[1].collisions) EXPECT_DOUBLE_EQ(c.phaseShift, -2.0);
}

// A ring run collides on every lap for ever: the collisions a track keeps
// are bounded, the latest ones kept exactly, and the speed and amplitude
// still count every sighting.
TEST(BoxBallTracking, ARingKeepsItsLatestCollisionsWithinTheLimit) {
    auto ringRun = [](std::size_t limit) {
        TrackerSettings settings;
        settings.maxCollisionsPerTrack = limit;
        TrackedRun run;
        run.tracker = SolitonTracker(settings);
        run.state->pointCount = 40;
        placeBlock(*run.state, 5, 3);
        placeBlock(*run.state, 20, 1);
        run.runRingTo(2000);
        return run.tracker.tracks();
    };
    const std::vector<Track> all = ringRun(1000000);
    const std::vector<Track> bounded = ringRun(8);
    ASSERT_EQ(bounded.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_GT(all[k].collisions.size(), 50u) << "the run is too short to pass the limit";
        ASSERT_LE(bounded[k].collisions.size(), 8u);
        ASSERT_GE(bounded[k].collisions.size(), 5u);
        const std::size_t skipped = all[k].collisions.size() - bounded[k].collisions.size();
        for (std::size_t i = 0; i < bounded[k].collisions.size(); ++i) {
            const Collision& kept = bounded[k].collisions[i];
            const Collision& whole = all[k].collisions[skipped + i];
            EXPECT_EQ(kept.otherId, whole.otherId);
            EXPECT_EQ(kept.step, whole.step);
            EXPECT_EQ(kept.phaseShift, whole.phaseShift);
        }
        EXPECT_EQ(bounded[k].speed, all[k].speed);
        EXPECT_EQ(bounded[k].meanAmplitude, all[k].meanAmplitude);
    }
}

TEST(BoxBallTracking, EmptyRowAndRowsOfOneCell) {
    TrackedRun run;
    run.state->pointCount = 1;
    run.runCellsTo(3);
    EXPECT_TRUE(run.tracker.tracks().empty());

    // One ball in a one-box row leaves at once: a track of one sighting.
    TrackedRun one;
    one.state->pointCount = 1;
    one.state->cells[0] = 1;
    one.runCellsTo(3);
    const auto tracks = one.tracker.tracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_FALSE(tracks[0].alive);
    EXPECT_EQ(tracks[0].lastStep, 0);
    EXPECT_TRUE(std::isnan(tracks[0].speed));
}

}  // namespace
}  // namespace lattirune
