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
    : on(other.on), cellRows(other.cellRows), history(other.history.memoryBound()) {}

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

void SpaceTimeObserver::tickStepped(const TickEvent& event) {
    if (!on) return;
    // The same width of cells and of values would otherwise pass for one run.
    if (event.boxBall != cellRows) {
        history.clear();
        cellRows = event.boxBall;
    }
    const std::size_t n = event.boxBall ? event.cells.size() : event.profile.size();
    ringSites = std::int64_t(n);
    if (n > std::size_t(kSpaceTimeWidestRow)) {
        constexpr std::size_t kWidth = kSpaceTimeWidestRow;
        m_row.clear();
        for (std::size_t j = 0; j < kWidth; ++j) {
            const std::size_t from = j * n / kWidth;
            const std::size_t to = (j + 1) * n / kWidth;
            double largest = event.boxBall ? double(event.cells[from]) : event.profile[from];
            for (std::size_t i = from + 1; i < to; ++i)
                largest = std::max(largest, event.boxBall ? double(event.cells[i]) : event.profile[i]);
            m_row.push_back(largest);
        }
        history.add(m_row, event.step);
    } else if (event.boxBall) {
        m_row.assign(event.cells.begin(), event.cells.end());
        history.add(m_row, event.step);
    } else {
        history.add(event.profile, event.step);
    }
}

}  // namespace lattirune
