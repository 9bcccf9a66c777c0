#pragma once

#include <QObject>
#include <QTimer>

namespace lattirune {

// A window timer with the semantics the handlers expect: an enabled flag and
// an interval that can be set in any order, a tick that is never re-entered,
// and an interval of 0 or below meaning the timer never fires.
// In manual mode (the batch program) nothing fires by itself: the script
// delivers the ticks through fire().
class LabTimer : public QObject {
    Q_OBJECT
public:
    explicit LabTimer(int intervalMs, QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const { return m_interval; }
    void setInterval(int ms);

    // Delivers one tick now if the timer is enabled; returns whether it did.
    bool fire();

    static void setManualMode(bool manual);
    static bool manualMode();

signals:
    void timeout();

private:
    void sync();

    QTimer m_timer;
    bool m_enabled = false;
    bool m_firing = false;
    int m_interval;
};

}  // namespace lattirune
