/*
 * Formats a history as CSV in one reused buffer, handed to emit each time it fills; the
 * whole-string version runs the same writer with an emit that appends.
 */
#include "analysis/spacetime_csv.h"

#include <algorithm>

#include "model/number_text.h"

namespace lattirune {

bool WriteSpaceTimeCsv(const SpaceTimeHistory& history,
                       const std::function<bool(std::string_view piece)>& emit, std::size_t pieceBytes,
                       std::int64_t ringSites) {
    const int sites = history.sites();
    // A ringSites below the width, such as the default 0, counts as the width, naming columns 0,
    // 1, 2 and so on; width 4 on a ring of 10 gives 0, 2, 5, 7.
    const std::int64_t ring = std::max<std::int64_t>(ringSites, sites);
    std::string piece = "step";
    for (int column = 0; column < sites; ++column) {
        piece += ',';
        piece += std::to_string(firstSiteOfColumn(column, sites, ring));
    }
    piece += '\n';
    piece.reserve(pieceBytes + std::size_t(sites) * 25 + 32);
    for (std::size_t index = 0; index < history.size(); ++index) {
        // Tested before a row is added, so pieces end at line ends and the last emit always has
        // text. The buffer is reused: emit must copy what it keeps.
        if (piece.size() >= pieceBytes) {
            if (!emit(piece)) return false;
            piece.clear();
        }
        piece += std::to_string(history.step(index));
        for (const double value : history.row(index)) {
            piece += ',';
            piece += formatRoundTrip(value);
        }
        piece += '\n';
    }
    return emit(piece);
}

std::string SpaceTimeCsv(const SpaceTimeHistory& history, std::int64_t ringSites) {
    std::string out;
    // About 20 characters a value: one allocation for the whole text.
    out.reserve(history.size() * (std::size_t(history.sites()) * 20 + 12) + 16);
    WriteSpaceTimeCsv(
        history,
        [&out](std::string_view piece) {
            out += piece;
            return true;
        },
        std::size_t{1} << 16, ringSites);
    return out;
}

}  // namespace lattirune
