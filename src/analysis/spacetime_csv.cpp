#include "analysis/spacetime_csv.h"

#include "model/number_text.h"

namespace lattirune {

bool WriteSpaceTimeCsv(const SpaceTimeHistory& history,
                       const std::function<bool(std::string_view piece)>& emit, std::size_t pieceBytes) {
    const int sites = history.sites();
    std::string piece = "step";
    for (int site = 0; site < sites; ++site) {
        piece += ',';
        piece += std::to_string(site);
    }
    piece += '\n';
    piece.reserve(pieceBytes + std::size_t(sites) * 25 + 32);
    for (std::size_t index = 0; index < history.size(); ++index) {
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

std::string SpaceTimeCsv(const SpaceTimeHistory& history) {
    std::string out;
    // About 20 characters a value: one allocation for the whole text.
    out.reserve(history.size() * (std::size_t(history.sites()) * 20 + 12) + 16);
    WriteSpaceTimeCsv(history, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

}  // namespace lattirune
