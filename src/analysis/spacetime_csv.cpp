#include "analysis/spacetime_csv.h"

#include "model/number_text.h"

namespace lattirune {

std::string SpaceTimeCsv(const SpaceTimeHistory& history) {
    const int sites = history.sites();
    std::string out = "step";
    for (int site = 0; site < sites; ++site) {
        out += ',';
        out += std::to_string(site);
    }
    out += '\n';
    // About 20 characters a value: one allocation for the whole text.
    out.reserve(out.size() + history.size() * (std::size_t(sites) * 20 + 12));
    for (std::size_t index = 0; index < history.size(); ++index) {
        out += std::to_string(history.step(index));
        for (const double value : history.row(index)) {
            out += ',';
            out += formatRoundTrip(value);
        }
        out += '\n';
    }
    return out;
}

}  // namespace lattirune
