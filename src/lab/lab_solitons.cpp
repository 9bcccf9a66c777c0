// The observers of the laboratory's runs: the soliton tracker and the
// space-time history see the profile (or the box-ball row) at the end of
// every tick that stepped.
#include <span>

#include "lab/lab.h"

namespace lattirune {

void Lab::setTracking(bool on) { m_tracking.on = on; }

void Lab::setSpaceTimeRecording(bool on) { m_spaceTime.on = on; }

void Lab::setSpaceTimeMemoryBound(std::size_t bytes) { m_spaceTime.history.setMemoryBound(bytes); }

std::int64_t Lab::runStep() const { return m_controls.boxBallMode ? m_boxBallSteps : m_model.tickCount; }

void Lab::startRunAnalysis() {
    for (LabObserver* observer : observers()) observer->runStarted();
    m_boxBallSteps = 0;
    m_lastBoxBallStep = {};
}

void Lab::beginExperiment() {
    startRunAnalysis();
    m_model.sumHistoryCount = 0;
    m_sumSteps.clear();
    m_controls.chart.values.clear();
    m_outcome.chartReplotted = true;
    m_outcome.experimentBegan = true;
    m_placedWave.reset();
}

void Lab::notifyStepped() {
    const ModelState& m = m_model;
    const auto n = std::size_t(siteCount(m));
    const TickEvent event{runStep(), m_controls.boxBallMode, m_controls.periodicRow,
                          std::span<const double>(m.profile.data(), n),
                          std::span<const std::uint8_t>(m.cells.data(), n)};
    for (LabObserver* observer : observers()) observer->tickStepped(event);
}

}  // namespace lattirune
