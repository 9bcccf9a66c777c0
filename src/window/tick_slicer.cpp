/*
 * Runs pending lattice steps one slice at a time: each slice's outcome is applied to the form,
 * then a single-shot timer queues the next while steps remain.
 */
#include "window/tick_slicer.h"

#include <limits>

#include "lab/slice_size.h"
#include "window/form1.h"
#include "window/lab_timer.h"

namespace lattirune {

TickSlicer::TickSlicer(TForm1& form)
    : m_form(form), m_siteSteps(LabTimer::manualMode() ? 0 : kSiteStepsPerSlice) {
    m_next.setSingleShot(true);
    // Interval 0 fires from the event loop, so waiting events get a turn between slices.
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, [this] { runNextSlice(); });
}

std::int32_t TickSlicer::maxSteps() const {
    if (whole()) return std::numeric_limits<std::int32_t>::max();
    return sliceSteps(m_form.lab().model(), m_siteSteps);
}

void TickSlicer::scheduleRest() {
    if (m_form.lab().stepsPending() && !m_next.isActive()) m_next.start();
}

bool TickSlicer::runNextSlice() {
    if (!m_form.lab().stepsPending()) return false;
    m_form.apply(m_form.lab().tickSlice(maxSteps()));
    scheduleRest();
    return true;
}

}  // namespace lattirune
