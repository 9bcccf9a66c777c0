#include "lab/lab_observer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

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

// The largest of sites[0 ... count-1] as std::max gives it from the first
// on, one site after the other.
template <class Value>
double foldLargest(const Value* sites, std::size_t count) {
    double largest = double(sites[0]);
    for (std::size_t i = 1; i < count; ++i) largest = std::max(largest, double(sites[i]));
    return largest;
}

// The same in independent chains, one per lane, each started at the first
// site: the one chain as long as the ring took twice as long. Combined, the
// chains give the fold's result (a NaN as the first site stays, a later NaN
// is never taken, equal values have the same bits) except for the sign of a
// zero maximum: the fold keeps whichever of -0 and +0 comes first, so such a
// column is folded again one site after the other.
template <class Value>
double largestOf(const Value* sites, std::size_t count) {
    constexpr std::size_t kLanes = 8;
    const double first = double(sites[0]);
    std::array<double, kLanes> lanes;
    lanes.fill(first);
    std::size_t i = 1;
    for (; i + kLanes <= count; i += kLanes)
        for (std::size_t k = 0; k < kLanes; ++k) lanes[k] = std::max(lanes[k], double(sites[i + k]));
    double largest = first;
    for (const double lane : lanes) largest = std::max(largest, lane);
    for (; i < count; ++i) largest = std::max(largest, double(sites[i]));
    if constexpr (std::is_floating_point_v<Value>) {
        if (largest == 0.0) return foldLargest(sites, count);
    }
    return largest;
}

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
        row.push_back(largestOf(sites.data() + from, to - from));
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
