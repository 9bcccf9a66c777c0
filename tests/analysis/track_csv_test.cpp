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
    tracks[0].collisions = {{2, 100, 1.5}, {3, 200, -0.25}};
    tracks[1].id = 2;
    tracks[1].firstStep = 7;
    tracks[1].lastStep = 7;
    tracks[1].meanAmplitude = 2.0;
    tracks[1].speed = std::numeric_limits<double>::quiet_NaN();
    tracks[2].id = 12;
    tracks[2].firstStep = 3000000000LL;
    tracks[2].lastStep = 3000000010LL;
    tracks[2].meanAmplitude = 1.0 / 3.0;
    tracks[2].speed = -2.5e-7;
    EXPECT_EQ(TracksCsv(tracks),
              "track,first_step,last_step,amplitude,speed,collisions\n"
              "1,0,4962,1.95,0.1,2\n"
              "2,7,7,2,nan,0\n"
              "12,3000000000,3000000010,0.3333333333333333,-2.5e-07,0\n");
    EXPECT_EQ(TracksCsv({}), "track,first_step,last_step,amplitude,speed,collisions\n");
}

}  // namespace
}  // namespace lattirune
