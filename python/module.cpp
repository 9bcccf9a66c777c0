// The laboratory engine as the Python module lattirune (its compiled part,
// lattirune._lattirune; the package adds the Dask sweep in Python).
#include <string>

#include "bindings.h"
#include "names.h"

namespace lattirune::python {

namespace {

// A raw string: line breaks and the hand-made columns reach Python's help() exactly as typed, and
// the text starts right after the bracket so that no blank line comes first.
constexpr const char* kModuleDoc = R"(The Lattirune laboratory: travelling waves on a ring lattice and in a
box-ball automaton, without a window.

Lab           one laboratory; every action of the window is a method
sweep         one experiment over many values of a parameter, on all cores
dask_sweep    the same sweep as Dask tasks, on this machine or a cluster
box_ball_step   a box-ball row of any length after some steps
soliton_content the soliton content of an open row of any length
EXAMPLES      the items of the "EXAMPLES" list, item 0 ("No") first
PATTERNS      the box-ball patterns of the "Jap. work" menu
BUILDER_ACTIONS, PROFILE_TOOLS, TERMS, COEFFICIENT_ACTIONS
              the words that Lab.build, Lab.apply_tool and
              Lab.coefficient_button take

Laboratories share nothing: any number of them can run on as many threads,
and long calls (Lab.tick, Lab.travel_time, sweep) release the GIL.)";

// The figures in this text, such as the sum of 10000 that ends a run, are typed by hand and not
// taken from the engine's constants, so a change there has to be repeated here.
constexpr const char* kLabDoc = R"(One laboratory: the ring lattice y += s*(a*y*y + b*y + c)*(yL - yR) or
the box-ball automaton, with every action of the laboratory's window as a
method and its numbers as attributes.

A new Lab is in the state the window shows after start-up. A run goes like
this in the window and here alike: choose a starting state (an example, the
profile builder, a box-ball pattern), let the preview tick draw it, press
"Go", then tick while the run lasts:

    lab = lattirune.Lab()
    lab.select_example("4) Make 6 solitons")   # or select_example(6)
    lab.tick()            # the preview: draws without stepping
    lab.go()
    lab.tick(10_000)      # ticks until 10,000 were delivered or the run ended
    y = lab.profile       # numpy array of the N values

tick() delivers ticks only while the run lasts (the run timer of the window
is on), and each tick makes steps_per_tick lattice steps or one box-ball
step. A run ends by stop(), at the step limit, when a watched pulse arrives,
when the sum reaches 10000 or on an arithmetic fault; stop_reason says which
and messages holds what the window would have shown in a message box.

The box-ball laboratory beside the original automaton: periodic (the row
as a ring), carrier_capacity (None: unbounded), enter_row(text) (a row as
text), and balls and solitons (what the row holds now).

Arrays (profile, cells, sum_history, tracks' points) are copies: they stay
valid after the laboratory is gone and writing to them changes nothing in
it. Assign to profile or cells to change the laboratory.

A Lab is used by one thread at a time; a call that comes while another
thread's long call runs on the same Lab raises RuntimeError. Give every
thread its own Lab (copy() makes a full snapshot).

Wrong arguments raise ValueError (a number out of range, a wrong array
shape), KeyError (an unknown name) or TypeError (a wrong kind of value).)";

}  // namespace

}  // namespace lattirune::python

// The name has to match the file name of the built extension, because Python looks for an init
// function derived from it. A C++ exception thrown in this body makes the import fail with
// ImportError.
PYBIND11_MODULE(_lattirune, module) {
    using namespace lattirune;
    using namespace lattirune::python;

    module.doc() = kModuleDoc;

    // py::cast turns the vector into a list; wrapping it in a tuple keeps Python code from
    // altering a constant that the whole process shares.
    const auto tuple = [](const std::vector<std::string>& names) { return py::tuple(py::cast(names)); };
    // The order matters here: an item's position is the number that select_example takes, so
    // select_example(6) means EXAMPLES[6].
    module.attr("EXAMPLES") = tuple(exampleNames());
    module.attr("PATTERNS") = tuple(patternNames());
    module.attr("BUILDER_ACTIONS") = tuple(namesOf(builderActionNames()));
    module.attr("PROFILE_TOOLS") = tuple(namesOf(profileToolNames()));
    module.attr("TERMS") = tuple(namesOf(termNames()));
    module.attr("COEFFICIENT_ACTIONS") = tuple(namesOf(coefficientActionNames()));
    // The sweep's watched_site is checked against this same constant and may be at most one less.
    module.attr("SITE_CAPACITY") = kSiteCapacity;
    module.attr("LARGEST_RING") = kLargestRing;

    // Registered before the bind functions run, since they hang their methods and properties on
    // this object.
    LabClass lab(module, "Lab", kLabDoc);
    // Runs LabHandle's constructor. An object that skipped it is refused by the type_caster in
    // lab_handle.h.
    lab.def(py::init<>(), "A laboratory in the state the window shows after start-up.");
    bindRunControl(lab);
    bindParameters(lab);
    bindInitial(lab);
    bindBoxBall(lab);
    // Needs the module as well as the class: Collision and Track become module types, while the
    // tracker's properties go on Lab.
    bindTracks(module, lab);
    // Takes the module alone, since a Lab reaches the sweep only as the base argument.
    bindSweep(module);
    bindBigRows(module);
    bindSolitaryWave(module, lab);
}
