/*
 * Compares the two CSV tables made from hand-filled tracks with literal text: TracksCsv gives a
 * line per track with its collisions as a count, and CollisionsCsv gives a line per collision.
 */
#include "analysis/track_csv.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace lattirune {
namespace {

TEST(TrackCsv, HeaderAndOneLinePerTrack) {
    std::vector<Track> tracks(3);
    tracks[0].id = 1;
    tracks[0].lastStep = 4962;
    tracks[0].meanAmplitude = 1.95;
    tracks[0].speed = 0.1;
    tracks[0].collisions = {{2, 100, 1.5, 0.1}, {3, 200, -0.25, 0.2}};
    tracks[1].id = 2;
    tracks[1].firstStep = 7;
    tracks[1].lastStep = 7;
    tracks[1].meanAmplitude = 2.0;
    tracks[1].speed = std::numeric_limits<double>::quiet_NaN();
    tracks[2].id = 12;
    // Above 2147483647, so a step cut to 32 bits on its way to the text would show.
    tracks[2].firstStep = 3000000000LL;
    tracks[2].lastStep = 3000000010LL;
    tracks[2].meanAmplitude = 1.0 / 3.0;
    // The text has -2.5e-07, because the exponent is written with at least two digits.
    tracks[2].speed = -2.5e-7;
    EXPECT_EQ(TracksCsv(tracks),
              "track,first_step,last_step,amplitude,speed,collisions\n"
              "1,0,4962,1.95,0.1,2\n"
              "2,7,7,2,nan,0\n"
              "12,3000000000,3000000010,0.3333333333333333,-2.5e-07,0\n");
    EXPECT_EQ(TracksCsv({}), "track,first_step,last_step,amplitude,speed,collisions\n");
}

// A meeting of tracks 1 and 2 is held by both, each with its own shift, so it gives two lines that
// are not merged.
TEST(TrackCsv, CollisionsOneLinePerCollisionOfEachTrack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Track> tracks(3);
    tracks[0].id = 1;
    tracks[0].collisions = {{2, 100, 1.5, 0.125}, {3, 200, -0.25, nan}};
    tracks[1].id = 2;
    tracks[1].collisions = {{1, 100, -2.0, 1.0 / 3.0}};
    tracks[2].id = 3;  // its collision with 1 was dropped: only 1's line is left
    EXPECT_EQ(CollisionsCsv(tracks),
              "track,other_track,step,phase_shift,phase_shift_error\n"
              "1,2,100,1.5,0.125\n"
              "1,3,200,-0.25,nan\n"
              "2,1,100,-2,0.3333333333333333\n");
    EXPECT_EQ(CollisionsCsv({}), "track,other_track,step,phase_shift,phase_shift_error\n");
}

}  // namespace
}  // namespace lattirune
