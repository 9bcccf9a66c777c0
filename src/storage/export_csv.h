#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/model_state.h"

namespace lattirune {

// Plain comma-separated text for a spreadsheet or numpy.loadtxt(delimiter=",",
// skiprows=1): one header line, then one line per row, "\n" line ends, and
// every real written as the shortest text that reads back to the same double
// (nan and inf as numpy spells them).

// "site,y", then "n,y(n)" for the sites 0 ... N-1. In box-ball mode y is the
// cell (0 or 1), which is what the drawing square shows there.
std::string ProfileCsv(const ModelState& state, bool boxBall);

// "tick,S,step", then "t,S(t),step" for every entry of the sum history of
// the last run: tick 0 holds the sum of the starting profile, as in the chart
// S(t), and step is the step count when the sum was taken (steps[t]: a tick
// runs "Speed =" lattice steps, or one box-ball step). The first two columns
// are those the file always had; an entry without its step count (a steps
// span shorter than the history) leaves the step empty.
std::string SumsCsv(const ModelState& state, std::span<const std::int64_t> steps);

}  // namespace lattirune
