#pragma once

#include <string>

#include "analysis/spacetime_history.h"

namespace lattirune {

// The rows of a history as comma-separated text: the header
// "step,0,1,...,N-1" (the sites), then one line per held row, oldest first:
// its step and its N values, each the shortest text that reads back to the
// same double. "\n" line ends. A history without rows is the line "step".
std::string SpaceTimeCsv(const SpaceTimeHistory& history);

}  // namespace lattirune
