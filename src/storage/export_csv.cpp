/*
 * Builds two CSV tables in memory from a ModelState, one row per site or per recorded sum,
 * reserving room first from a rough row width.
 */
#include "storage/export_csv.h"

#include <algorithm>

#include "model/number_text.h"

namespace lattirune {

namespace {

void appendRow(std::string& out, int index, double value) {
    out += std::to_string(index);
    out += ',';
    out += formatRoundTrip(value);
    out += '\n';
}

}  // namespace

std::string ProfileCsv(const ModelState& state, bool boxBall) {
    const int n = siteCount(state);
    std::string out = "site,y\n";
    out.reserve(out.size() + std::size_t(n) * 28);
    for (int i = 0; i < n; ++i) appendRow(out, i, boxBall ? double(state.cells[i]) : state.profile[i]);
    return out;
}

std::string SumsCsv(const ModelState& state, std::span<const std::int64_t> steps) {
    // Clamped so that a count out of range cannot index outside sumHistory; a negative one gives
    // the header alone.
    const int count = std::clamp(state.sumHistoryCount, 0, kSumHistoryCapacity);
    std::string out = "tick,S,step\n";
    out.reserve(out.size() + std::size_t(count) * 40);
    for (int t = 0; t < count; ++t) {
        out += std::to_string(t);
        out += ',';
        out += formatRoundTrip(state.sumHistory[t]);
        out += ',';
        // With three sums and two steps, the last row ends in a bare comma, keeping three columns.
        if (std::size_t(t) < steps.size()) out += std::to_string(steps[std::size_t(t)]);
        out += '\n';
    }
    return out;
}

}  // namespace lattirune
