#include "lab_handle.h"

#include <limits>
#include <stdexcept>

namespace py = pybind11;

namespace lattirune::python {

namespace {

// Ticks between two looks for Ctrl-C: a few milliseconds of the busiest
// example, so taking the GIL back costs nothing measurable.
constexpr std::int64_t kTicksPerSignalCheck = 4096;

void throwIfInterrupted() {
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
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
    std::int64_t delivered = 0;
    while (delivered < count && handle.lab.controls().running) {
        record(handle, handle.lab.tick());
        ++delivered;
        if (delivered % kTicksPerSignalCheck == 0 && delivered < count) throwIfInterrupted();
    }
    return delivered;
}

void runToEnd(LabHandle& handle) { deliverTicks(handle, std::numeric_limits<std::int64_t>::max()); }

}  // namespace lattirune::python
