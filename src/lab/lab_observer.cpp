#include "lab/lab_observer.h"

#include <algorithm>

namespace lattirune {

void TrackingObserver::tickStepped(const TickEvent& event) {
    if (!on) return;
    // A tick of several lattice steps is one sighting at the last of them;
    // a tick that did not advance the count (no steps per tick) adds none.
    if (event.boxBall) {
        tracker.observeCells(event.cells, event.step, event.periodicRow);
    } else {
        tracker.observe(event.profile, event.step);
    }
}

SpaceTimeObserver::SpaceTimeObserver(const SpaceTimeObserver& other)
    : LabObserver(other), cellRows(other.cellRows), history(other.history.memoryBound()) {}

SpaceTimeObserver& SpaceTimeObserver::operator=(const SpaceTimeObserver& other) {
    if (this != &other) {
        on = other.on;
        cellRows = other.cellRows;
        // Cleared in place, so that a view of this history sees it start afresh.
        history.setMemoryBound(other.history.memoryBound());
        history.clear();
    }
    return *this;
}

namespace {

// Column j of a ring of n > kSpaceTimeWidestRow sites: the largest of the
// sites it holds, taken from the first on.
template <class Value>
void decimate(std::span<const Value> sites, std::vector<double>& row) {
    constexpr int kWidth = kSpaceTimeWidestRow;
    const auto n = std::int64_t(sites.size());
    row.clear();
    for (int j = 0; j < kWidth; ++j) {
        const auto from = std::size_t(firstSiteOfColumn(j, kWidth, n));
        const auto to = std::size_t(firstSiteOfColumn(j + 1, kWidth, n));
        double largest = double(sites[from]);
        for (std::size_t i = from + 1; i < to; ++i) largest = std::max(largest, double(sites[i]));
        row.push_back(largest);
    }
}

}  // namespace

void SpaceTimeObserver::takeRowsOf(bool cells, std::int64_t sites) {
    if (cells != cellRows || sites != ringSites) {
        history.clear();
        cellRows = cells;
        ringSites = sites;
    }
}

void SpaceTimeObserver::tickStepped(const TickEvent& event) {
    if (!on) return;
    if (!event.boxBall) {
        addProfile(event.profile, event.step);
        return;
    }
    takeRowsOf(true, std::int64_t(event.cells.size()));
    if (event.cells.size() > std::size_t(kSpaceTimeWidestRow)) {
        decimate(event.cells, m_row);
    } else {
        m_row.assign(event.cells.begin(), event.cells.end());
    }
    history.add(m_row, event.step);
}

void SpaceTimeObserver::addProfile(std::span<const double> profile, std::int64_t step) {
    takeRowsOf(false, std::int64_t(profile.size()));
    if (profile.size() > std::size_t(kSpaceTimeWidestRow)) {
        decimate(profile, m_row);
        history.add(m_row, step);
    } else {
        history.add(profile, step);
    }
}

}  // namespace lattirune
