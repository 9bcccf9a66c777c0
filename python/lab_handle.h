#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "lab/lab.h"

// One laboratory as Python holds it, and the two ways Python code calls it:
// short operations that hold the GIL, and long runs that let it go.
namespace lattirune::python {

struct LabHandle {
    // Python keeps the space-time history of its runs, as the window does.
    LabHandle() { lab.setSpaceTimeRecording(true); }

    Lab lab;
    StopReason lastStop = StopReason::None;  // why the latest run ended; None while one runs
    std::vector<Message> messages;           // the message boxes the latest call raised
    // A long call of some thread is running on this laboratory without the
    // GIL. Read and written only with the GIL held, so no atomic is needed.
    bool busy = false;
};

// The handle, unless a long call of another thread is using it: then the
// caller gets a RuntimeError instead of a data race.
LabHandle& ready(LabHandle& handle);

// Takes in what one engine operation reported: its messages and stop reason.
void record(LabHandle& handle, const Outcome& outcome);

// A short operation: op(lab) returns the engine's Outcome. The engine checks
// its arguments; one it refused is a ValueError with the engine's words.
template <typename Operation>
void operate(LabHandle& handle, Operation&& op) {
    ready(handle).messages.clear();
    const Outcome outcome = std::forward<Operation>(op)(handle.lab);
    if (outcome.refused) throw pybind11::value_error(outcome.messages.back().text);
    record(handle, outcome);
}

// Marks the handle busy for a long call; the GIL is released by the caller
// after this is made, so the mark is cleared with the GIL held again.
class LongCall {
public:
    explicit LongCall(LabHandle& handle);
    ~LongCall();
    LongCall(const LongCall&) = delete;
    LongCall& operator=(const LongCall&) = delete;

private:
    LabHandle& m_handle;
};

// Delivers up to count ticks of the run timer while the run lasts, without
// the GIL. Ctrl-C stops it within a few milliseconds of lattice work
// (KeyboardInterrupt); a tick it lands in ends at the step it reached.
// Returns the ticks delivered.
std::int64_t deliverTicks(LabHandle& handle, std::int64_t count);

// Delivers ticks until the run ends, however long that takes (the step limit
// of a lifted run is 1000000 steps).
void runToEnd(LabHandle& handle);

}  // namespace lattirune::python

namespace pybind11::detail {

// Lab.__new__(Lab) makes an object whose laboratory was never constructed;
// pybind11 would hand its uninitialised memory to every method. Each use of
// a Lab from Python comes through here, so it is refused here, once.
template <>
class type_caster<lattirune::python::LabHandle> : public type_caster_base<lattirune::python::LabHandle> {
public:
    bool load(handle src, bool convert) {
        const auto* type = get_type_info(typeid(lattirune::python::LabHandle));
        if (type && src && PyType_IsSubtype(Py_TYPE(src.ptr()), type->type)) {
            auto* made = reinterpret_cast<instance*>(src.ptr());
            if (!made->get_value_and_holder(type).holder_constructed())
                throw type_error(
                    "this lattirune.Lab was never set up: it was made by Lab.__new__ without __init__; "
                    "make a laboratory with lattirune.Lab()");
        }
        return type_caster_base<lattirune::python::LabHandle>::load(src, convert);
    }
};

}  // namespace pybind11::detail
