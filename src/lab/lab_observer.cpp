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
    if (event.boxBall) {
        m_row.assign(event.cells.begin(), event.cells.end());
        history.add(m_row, event.step);
    } else {
        history.add(event.profile, event.step);
    }
}

}  // namespace lattirune
