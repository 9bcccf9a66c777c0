// Following the solitons of a run: the tracker sees the profile (or the
// box-ball row) at the end of every tick that stepped.
#include <span>

#include "lab/lab.h"

namespace lattirune {

void Lab::setTracking(bool on) { m_tracking = on; }

std::int64_t Lab::runStep() const { return m_controls.boxBallMode ? m_boxBallSteps : m_model.tickCount; }

void Lab::startRunAnalysis() {
    m_tracker.reset();
    m_boxBallSteps = 0;
    m_lastBoxBallStep = {};
}

void Lab::observeSolitons() {
    if (!m_tracking) return;
    const ModelState& m = m_model;
    const auto n = std::size_t(siteCount(m));
    // A tick of several lattice steps is one sighting at the last of them;
    // a tick that did not advance the count (no steps per tick) adds none.
    if (m_controls.boxBallMode) {
        m_tracker.observeCells(std::span<const std::uint8_t>(m.cells, n), m_boxBallSteps,
                               m_controls.periodicRow);
    } else {
        m_tracker.observe(std::span<const double>(m.profile, n), m.tickCount);
    }
}

}  // namespace lattirune
