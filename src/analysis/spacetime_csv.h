#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/spacetime_history.h"

namespace lattirune {

// The rows of a history as comma-separated text: the header
// "step,0,1,...,N-1" (the sites), then one line per held row, oldest first:
// its step and its N values, each the shortest text that reads back to the
// same double. "\n" line ends. A history without rows is the line "step".
// ringSites: the sites of the ring when the history holds it decimated (more
// sites than its width); the header then names each column by the first
// site it holds (firstSiteOfColumn).
std::string SpaceTimeCsv(const SpaceTimeHistory& history, std::int64_t ringSites = 0);

// The same text in pieces of about pieceBytes, each handed to emit as soon
// as it is made, so that a long history is never whole in memory (at the
// largest, some 400 MB of text). Stops when emit returns false, and returns
// whether every piece was taken.
bool WriteSpaceTimeCsv(const SpaceTimeHistory& history,
                       const std::function<bool(std::string_view piece)>& emit,
                       std::size_t pieceBytes = std::size_t{1} << 16, std::int64_t ringSites = 0);

}  // namespace lattirune
