#include "lab_handle.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "lab/slice_size.h"
#include "model/lattice.h"

namespace py = pybind11;

namespace lattirune::python {

namespace {

// A look for Ctrl-C. A tick given up half-way ends at the step it reached,
// as "Stop" between two slices ends it in the window.
void throwIfInterrupted(LabHandle& handle) {
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return;
    if (handle.lab.stepsPending()) record(handle, handle.lab.endStepsPending());
    throw py::error_already_set();
}

// Site updates of one slice from Python: eight of the window's slices, some
// 15 ... 30 ms. Nothing is shown between slices here, and each slice of a
// long ring copies the ring in and out once: on a million sites a slice of
// the window's size (four steps) spent as long copying as stepping.
constexpr std::int64_t kPythonSliceSiteSteps = 8 * kSiteStepsPerSlice;

// The site updates one call of tickSlice(maxSteps) costs at most; a tick
// without lattice steps (a preview, a box-ball step) as one step.
std::int64_t sliceWork(const Lab& lab, std::int32_t maxSteps) {
    const ModelState& m = lab.model();
    const std::int64_t steps =
        lab.controls().boxBallMode
            ? 1
            : std::clamp<std::int64_t>(std::min(maxSteps, m.stepsPerTick), 1, maxSteps);
    return steps * (siteCount(m) + kFixedSitesPerStep);
}

}  // namespace

LabHandle& ready(LabHandle& handle) {
    if (handle.busy)
        throw std::runtime_error(
            "this laboratory is busy with a long call (tick, travel_time) of another thread; "
            "wait for it to return, or give each thread a laboratory of its own");
    return handle;
}

void record(LabHandle& handle, const Outcome& outcome) {
    if (outcome.runStarted) handle.lastStop = StopReason::None;
    if (outcome.stop != StopReason::None) handle.lastStop = outcome.stop;
    handle.messages.insert(handle.messages.end(), outcome.messages.begin(), outcome.messages.end());
}

LongCall::LongCall(LabHandle& handle) : m_handle(ready(handle)) {
    m_handle.busy = true;
    m_handle.messages.clear();
}

LongCall::~LongCall() { m_handle.busy = false; }

std::int64_t deliverTicks(LabHandle& handle, std::int64_t count) {
    LongCall call(handle);
    py::gil_scoped_release released;
    Lab& lab = handle.lab;
    std::int64_t delivered = 0;
    // Ctrl-C is looked for by work done, not by ticks: a slice's worth of
    // site updates is a few milliseconds whatever the steps a tick makes,
    // where 4096 ticks of 100000 steps each took minutes. The slices end
    // every tick bit for bit as tick() would.
    std::int64_t work = 0;
    // Python reads no flags between the ticks: they are kept once for all.
    const StepFlagScope flags;
    // A tick whose start ended the run (an arrival) still makes its steps.
    while (lab.stepsPending() || (delivered < count && lab.controls().running)) {
        const std::int32_t maxSteps = sliceSteps(lab.model(), kPythonSliceSiteSteps);
        const std::int64_t tickWork = sliceWork(lab, maxSteps);
        if (!lab.stepsPending() && lab.model().stepsPerTick <= maxSteps) {
            // Ticks that each fit in one slice go as many at a time as make
            // one slice's work, with nothing looked at between them.
            const std::int64_t batch =
                std::clamp<std::int64_t>(kPythonSliceSiteSteps / tickWork, 1, count - delivered);
            const Lab::TickRun run = lab.runTicks(batch, std::numeric_limits<std::int64_t>::max());
            record(handle, run.outcome);
            delivered += run.ticks;
            work += run.ticks * tickWork;
        } else {
            work += tickWork;
            record(handle, lab.tickSlice(maxSteps));
            if (!lab.stepsPending()) ++delivered;
        }
        if (work >= kSiteStepsPerSlice && delivered < count) {
            work = 0;
            throwIfInterrupted(handle);
        }
    }
    return delivered;
}

void runToEnd(LabHandle& handle) { deliverTicks(handle, std::numeric_limits<std::int64_t>::max()); }

}  // namespace lattirune::python
