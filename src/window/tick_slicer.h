#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace lattirune {

class TForm1;

// Keeps the window live while a tick or a frame's step runs many lattice
// steps ("Speed =" may be two thousand million): the laboratory runs them in
// slices of a few milliseconds, and the event loop gets its turn between two
// slices, so the window repaints and "Stop" is taken at the next step
// boundary. The results are those of whole ticks, bit for bit.
//
// In manual timer mode (the batch program, tests) ticks run whole unless a
// slice size is set: nothing there may run by itself.
class TickSlicer : public QObject {
    Q_OBJECT
public:
    explicit TickSlicer(TForm1& form);

    // Site updates (steps x sites) in one slice (slice_size.h); 0: every
    // tick runs whole.
    void setSiteStepsPerSlice(std::int64_t siteSteps) { m_siteSteps = siteSteps; }
    bool whole() const { return m_siteSteps <= 0; }
    // The steps of one slice for the model as it is now, at least 1.
    std::int32_t maxSteps() const;

    // After a slice: the next one runs from the event loop while the
    // laboratory has steps pending.
    void scheduleRest();
    // Runs the next slice now; false when no steps were pending.
    bool runNextSlice();

private:
    TForm1& m_form;
    QTimer m_next;
    std::int64_t m_siteSteps;
};

}  // namespace lattirune
