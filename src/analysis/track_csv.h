#pragma once

#include <span>
#include <string>

#include "analysis/track.h"

namespace lattirune {

// The tracks as comma-separated text: the header
// "track,first_step,last_step,amplitude,speed,collisions", then one line per
// track: id, first and last step, mean amplitude, speed in sites per step
// (both the shortest text that reads back to the same double, "nan" when
// unknown) and the number of collisions. "\n" line ends.
std::string TracksCsv(std::span<const Track> tracks);

// The collisions of the tracks as comma-separated text: the header
// "track,other_track,step,phase_shift,phase_shift_error", then one line per
// collision of each track (a collision of two tracks is a line of each),
// tracks in the order given, a track's collisions in the order they ended:
// the track's id, the other track's id, the step of their closest approach,
// the track's phase shift in sites and its standard error (shortest
// round-trip text, "nan" when unknown). "\n" line ends.
std::string CollisionsCsv(std::span<const Track> tracks);

}  // namespace lattirune
