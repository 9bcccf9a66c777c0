#pragma once

#include <string>

namespace lattirune {

class Lab;

// What the laboratory runs, in words for a window's title: the box-ball row
// or ring with its size (and the carrier's capacity when it has one), or the
// chosen "EXAMPLES" item ("4) Make 6 solitons"; an item of a group names its
// group too: "3) The small blocks the big: t1"). Empty when neither applies.
std::string ExperimentName(const Lab& lab);

}  // namespace lattirune
