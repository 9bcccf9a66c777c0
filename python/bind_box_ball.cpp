// The box-ball laboratory beside the original automaton: the periodic row,
// the carrier's capacity, rows typed as text, and what the row holds now.
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "model/box_ball_carrier.h"

namespace lattirune::python {

// Gives the Python laboratory class its box-ball settings and readings. Setters and enter_row wrap
// their change in a lambda on the Lab and pass it to operate, while getters go through ready(h) to
// the controls or to boxBallReadout. Python arguments are converted before operate is called, so a
// value that does not convert raises without reaching the Lab.
void bindBoxBall(LabClass& lab) {
    lab.def_property(
        "periodic", [](LabHandle& h) { return ready(h).lab.controls().periodicRow; },
        [](LabHandle& h, bool on) { operate(h, [on](Lab& l) { return l.setPeriodicRow(on); }); },
        "True reads the box-ball row as a ring, as \"Periodic row\" does: balls\n"
        "carried past the last box come back in the first. A ring steps only\n"
        "while it holds fewer balls than half its boxes; a run on one that does\n"
        "not stops with stop_reason 'ring_refused'. False (the default) is the\n"
        "open row of the original automaton.");
    lab.def_property(
        "carrier_capacity",
        [](LabHandle& h) -> py::object {
            // The engine marks an unbounded carrier with a special number, which Python sees as
            // None. Both arms are wrapped as py::object because the conditional needs one common
            // type.
            const int capacity = ready(h).lab.controls().carrierCapacity;
            return capacity == kUnboundedCapacity ? py::object(py::none()) : py::object(py::int_(capacity));
        },
        [](LabHandle& h, const std::optional<long long>& capacity) {
            // The range check comes before the narrowing to int: 4294967297 would otherwise wrap
            // to a capacity of 1. Unlike in box_ball_step, a capacity too large for 32 bits raises
            // ValueError here and does not count as unbounded.
            const int value =
                capacity ? int(int32Argument("carrier_capacity", *capacity)) : kUnboundedCapacity;
            operate(h, [value](Lab& l) { return l.setCarrierCapacity(value); });
        },
        "The balls the box-ball carrier holds as it sweeps the row, as \"Carrier\n"
        "capacity...\" sets it: an int from 1, or None (the default) for an\n"
        "unbounded carrier, the plain step. Below 1 raises ValueError and keeps\n"
        "the capacity.");
    lab.def(
        "enter_row",
        [](LabHandle& h, const std::string& text) {
            // The text is captured by reference, which relies on operate being done with the
            // lambda before it returns.
            operate(h, [&text](Lab& l) { return l.enterRow(text); });
        },
        py::arg("text"),
        "Set the box-ball cells from text, as \"Enter row...\" does: N becomes the\n"
        "row's length and a preview of it is pending. text is a row of 0 and 1\n"
        "('0011010'), of . and o ('..oo.o'), or run lengths, balls first\n"
        "('runs:2,2,2,1,2' or '2 2 2 1 2'). A text that is no row raises\n"
        "ValueError saying why, and the row stays as it was.");
    lab.def_property_readonly(
        "balls", [](LabHandle& h) { return ready(h).lab.boxBallReadout().balls; },
        "The balls in the box-ball row, boxes 0 ... N-1 (print balls).");
    lab.def_property_readonly(
        "solitons",
        [](LabHandle& h) {
            // The problem text is looked at before the content, so a row without a content raises
            // instead of giving a list. The readout is a local copy, so its list can be moved out.
            BoxBallReadout readout = ready(h).lab.boxBallReadout();
            if (!readout.contentProblem.empty()) throw py::value_error(readout.contentProblem);
            return std::move(readout.content);
        },
        "The soliton content of the box-ball row as print solitons gives it: the\n"
        "solitons' lengths, ascending, as a list of ints that add up to balls\n"
        "([] for a row without balls). While periodic is True the row is read as\n"
        "a ring; a ring that has no content raises ValueError saying why.");
}

}  // namespace lattirune::python
