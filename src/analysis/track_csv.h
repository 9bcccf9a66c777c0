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

}  // namespace lattirune
