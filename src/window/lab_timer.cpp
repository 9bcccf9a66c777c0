#include "window/lab_timer.h"

namespace lattirune {

namespace {
bool g_manualMode = false;
}

LabTimer::LabTimer(int intervalMs, QObject* parent) : QObject(parent), m_interval(intervalMs) {
    // 5 ms must mean 5 ms: a coarse timer would run the lattice at a third of its speed.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
}

void LabTimer::setEnabled(bool enabled) {
    m_enabled = enabled;
    sync();
}

void LabTimer::setInterval(int ms) {
    m_interval = ms;
    sync();
}

bool LabTimer::fire() {
    if (!m_enabled || m_firing) return false;
    // A handler that opens a message box runs a nested event loop; the tick
    // it belongs to must not start again inside it.
    m_firing = true;
    emit timeout();
    m_firing = false;
    return true;
}

void LabTimer::sync() {
    const bool run = m_enabled && m_interval > 0 && !g_manualMode;
    if (!run) {
        m_timer.stop();
    } else if (!m_timer.isActive() || m_timer.interval() != m_interval) {
        m_timer.start(m_interval);
    }
}

void LabTimer::setManualMode(bool manual) { g_manualMode = manual; }

bool LabTimer::manualMode() { return g_manualMode; }

}  // namespace lattirune
