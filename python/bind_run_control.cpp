// Run control, the laboratory's state as arrays, the state file and copies.
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "model/number_text.h"
#include "names.h"
#include "storage/experiment_file.h"
#include "storage/file_io.h"
#include "storage/state_file.h"

namespace lattirune::python {

namespace {

// Sets Python's error indicator and then throws error_already_set, which picks that error up and
// carries it through the C++ frames to pybind11. The order matters, because the exception takes
// its content from the indicator. The GIL must be held.
[[noreturn]] void raiseOSError(const std::string& text) {
    PyErr_SetString(PyExc_OSError, text.c_str());
    throw py::error_already_set();
}

// The length used for the profile and the cells, both when they are copied out and when an
// assigned array is checked, so reading and writing agree on N.
std::size_t sites(const LabHandle& handle) { return std::size_t(siteCount(handle.lab.model())); }

// A one-dimensional array of exactly the N values of the ring or the row.
template <typename T>
py::array_t<T, py::array::c_style | py::array::forcecast> siteValues(const LabHandle& handle,
                                                                     const char* name,
                                                                     const py::object& values) {
    // ensure converts lists, integer arrays and strided views to a contiguous array of T, and
    // gives a null object with the Python error cleared when it cannot. The null test must come
    // before ndim() or shape() is used. Contiguous storage is what lets the callers read data() as
    // a plain run of N values.
    auto array = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(values);
    if (!array) throw py::type_error(std::string(name) + " takes an array of numbers");
    if (array.ndim() != 1 || std::size_t(array.shape(0)) != sites(handle)) {
        // Writes the shape as Python prints it: (3, 2) for two dimensions, (5,) with the trailing
        // comma for one, and () for a bare number, which arrives as an array of no dimensions.
        std::string shape = "(";
        for (py::ssize_t d = 0; d < array.ndim(); ++d)
            shape += (d > 0 ? ", " : "") + std::to_string(array.shape(d));
        shape += array.ndim() == 1 ? ",)" : ")";
        throw py::value_error(std::string(name) + " takes one value per site, an array of shape (" +
                              std::to_string(sites(handle)) +
                              ",) for points = " + std::to_string(sites(handle)) + "; got shape " + shape);
    }
    return array;
}

void setProfile(LabHandle& handle, const py::object& values) {
    // The local array owns or shares the buffer that the span points into, so it must stay in
    // scope until operate returns.
    const auto array = siteValues<double>(ready(handle), "profile", values);
    operate(handle, [&](Lab& l) { return l.setProfile(std::span(array.data(), sites(handle))); });
}

void setCells(LabHandle& handle, const py::object& values) {
    const auto array = siteValues<double>(ready(handle), "cells", values);
    // Any number but 0 and 1 is no cell; it must not pass as one when made a byte.
    std::vector<std::uint8_t> cells(sites(handle));
    // The values are read as doubles so that the test sees them before narrowing: as a byte, 1.5
    // would turn into 1 and pass for a ball. NaN differs from both 0 and 1 and is refused too. The
    // whole row is checked before operate, so one bad cell leaves the old row in place.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double value = array.data()[i];
        if (value != 0.0 && value != 1.0)
            throw py::value_error("cells holds 0 (an empty box) or 1 (a ball); cell " + std::to_string(i) +
                                  " is " + formatRoundTrip(value));
        cells[i] = static_cast<std::uint8_t>(value);
    }
    operate(handle, [&](Lab& l) { return l.setCells(cells); });
}

void save(LabHandle& handle, const std::filesystem::path& path) {
    // A ring beyond kSiteCapacity is refused before anything is encoded or written, so an existing
    // file at that path stays as it was. A ring of exactly kSiteCapacity sites still passes.
    if (const std::int32_t n = ready(handle).lab.model().pointCount; n > kSiteCapacity)
        throw py::value_error(ringTooLongForStateFile(n) + " In Python: save_experiment().");
    std::string error;
    if (!writeFileAtomically(path.string(), EncodeState(ready(handle).lab.model()), error))
        raiseOSError("the laboratory could not be saved to " + shownPath(path.string()) + ": " + error);
}

void load(LabHandle& handle, const std::filesystem::path& path) {
    // Called for its check alone, so that a handle which is not ready is reported before the disk
    // is touched. loadExperiment opens the same way.
    ready(handle);
    std::string error;
    // The size limit goes into the read itself, so the file's length does not decide how much is
    // read. An empty result means that the read failed and error holds the reason, which becomes
    // an OSError.
    const auto bytes = readRegularFile(path.string(), kLargestStateFile, error);
    if (!bytes)
        raiseOSError("the laboratory could not be loaded from " + shownPath(path.string()) + ": " + error);
    // What "Read All" does once the file is read; bytes that are no state
    // file change nothing and are a ValueError.
    operate(handle, [&](Lab& lab) { return lab.loadState(*bytes, shownPath(path.string())); });
}

void saveExperiment(LabHandle& handle, const std::filesystem::path& path, const std::string& note) {
    // A local Experiment receives the note, so saving with a note leaves the laboratory as it was.
    Experiment experiment = ready(handle).lab.experiment();
    experiment.note = note;
    const std::string text = writeExperiment(experiment);
    std::string error;
    // The text goes out as raw bytes with its explicit size, so nothing depends on a terminating
    // zero.
    if (!writeFileAtomically(path.string(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                             error))
        raiseOSError("the experiment could not be saved to " + shownPath(path.string()) + ": " + error);
}

std::string loadExperiment(LabHandle& handle, const std::filesystem::path& path) {
    ready(handle);
    std::string error;
    const auto bytes = readRegularFile(path.string(), kLargestExperimentFile, error);
    if (!bytes)
        raiseOSError("the experiment could not be loaded from " + shownPath(path.string()) + ": " + error);
    // The string_view borrows from bytes, which therefore has to outlive the parse. Parsing is
    // complete before operate is called: a malformed file raises ValueError while the laboratory
    // still holds its old state.
    const ExperimentReadResult read =
        readExperiment(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!read.experiment)
        throw py::value_error(shownPath(path.string()) +
                              " is no experiment this laboratory can load: " + read.error);
    operate(handle, [&](Lab& lab) { return lab.loadExperiment(*read.experiment); });
    // The note is handed back from the parsed file after the load went through; if operate throws,
    // no note is returned.
    return read.experiment->note;
}

LabHandle copyOf(LabHandle& handle) {
    // Copies the whole handle, so the stop reason and the messages go along with the Lab. busy is
    // then cleared, because it describes a call on the original and no call is running on the
    // copy; left true, it would never be reset there.
    LabHandle copy = ready(handle);
    copy.busy = false;
    return copy;
}

std::string describe(const LabHandle& handle) {
    // Gives for example <lattirune.Lab ring of 50, step 120, stopped>. The step is the model's own
    // count, not the one that the display last showed.
    const LabControls& c = handle.lab.controls();
    return std::string("<lattirune.Lab ") + (c.boxBallMode ? "box-ball row of " : "ring of ") +
           std::to_string(siteCount(handle.lab.model())) + ", step " +
           std::to_string(handle.lab.model().tickCount) + (c.running ? ", running>" : ", stopped>");
}

}  // namespace

void bindRunControl(LabClass& lab) {
    lab.def(
        "go", [](LabHandle& h) { operate(h, [](Lab& l) { return l.go(); }); },
        "Press \"Go\": the step count and the sum history start again and the run\n"
        "starts (ticks are delivered).");
    lab.def(
        "stop", [](LabHandle& h) { operate(h, [](Lab& l) { return l.stop(); }); },
        "Press \"Stop\": the run ends and \"Go\" can be pressed again.");
    lab.def(
        "tick",
        [](LabHandle& h, long long count) {
            // Zero is allowed and asks for no ticks. The call goes to deliverTicks and not to
            // operate, since it may deliver many ticks and returns how many there were.
            if (count < 0) throw py::value_error("count must be 0 or more, got " + std::to_string(count));
            return deliverTicks(h, count);
        },
        py::arg("count") = 1,
        "Deliver up to count ticks of the run timer, fewer if the run ends first\n"
        "(nothing at all when no run or preview is pending). Returns the number of\n"
        "ticks delivered. Releases the GIL while it runs; Ctrl-C interrupts it.");
    lab.def(
        "preview", [](LabHandle& h) { operate(h, [](Lab& l) { return l.requestPreview(); }); },
        "Ask for a preview: the next tick draws without stepping, then the run\n"
        "timer stops.");

    lab.def_property_readonly(
        "running", [](LabHandle& h) { return ready(h).lab.controls().running; },
        "True while ticks are delivered: a run, or a preview still pending.");
    lab.def_property_readonly(
        "go_enabled", [](LabHandle& h) { return ready(h).lab.controls().goEnabled; },
        "True when \"Go\" can be pressed (go() works whatever this says).");
    lab.def_property_readonly(
        "stop_enabled", [](LabHandle& h) { return ready(h).lab.controls().stopEnabled; },
        "True when \"Stop\" can be pressed.");
    lab.def_property_readonly(
        "stop_reason",
        [](LabHandle& h) -> py::object {
            // The return type is spelled out because the branches yield different Python types,
            // None and str, and a lambda cannot deduce one type from both.
            const StopReason reason = ready(h).lastStop;
            if (reason == StopReason::None) return py::none();
            return py::str(nameOf(stopReasonNames(), reason));
        },
        "Why the latest run ended: 'stop', 'empty_row' (no ball left in the box-ball\n"
        "row), 'arrival' (a watched pulse reached site 25), 'step_limit', 'blow_up'\n"
        "(the sum reached 10000), 'fault' (an arithmetic fault) or 'ring_refused' (a\n"
        "box-ball ring with half its boxes or more filled has no step); None while a\n"
        "run started by go() lasts, and before any run ended.");
    lab.def_property_readonly(
        "messages",
        [](LabHandle& h) {
            // The captions and texts are copied into tuples, so a list fetched earlier keeps its
            // content when a later call replaces the messages.
            std::vector<std::tuple<std::string, std::string>> boxes;
            for (const Message& message : ready(h).messages)
                boxes.emplace_back(message.caption, message.text);
            return boxes;
        },
        "The message boxes the latest call raised, as (caption, text) tuples;\n"
        "tick(count) collects those of all its ticks.");
    // Reads the flag directly, without the ready() call that the neighbouring properties make, so
    // that another thread can ask while a long call is running.
    lab.def_property_readonly(
        "busy", [](const LabHandle& h) { return h.busy; },
        "True while a long call of another thread runs on this laboratory.");

    lab.def_property_readonly(
        "tick_count", [](LabHandle& h) { return ready(h).lab.model().tickCount; },
        "Lattice steps since the last reset (\"Nsteps=\" once a tick shows it).");
    // Reading gives a copy, so lab.profile[3] = 1 changes just that temporary array. To change a
    // site, take the array, edit it and assign it back whole.
    lab.def_property(
        "profile", [](LabHandle& h) { return copyToArray(ready(h).lab.model().profile.data(), sites(h)); },
        setProfile,
        "y(0) ... y(N-1) as a new float64 array. Assign an array of N values to\n"
        "replace the profile (ValueError for any other shape).");
    lab.def_property(
        "cells", [](LabHandle& h) { return copyToArray(ready(h).lab.model().cells.data(), sites(h)); },
        setCells,
        "The box-ball row as a new uint8 array of N cells, 1 where a box holds a\n"
        "ball. Assign N values of 0 or 1 to replace it.");
    lab.def_property_readonly(
        "sum_history",
        [](LabHandle& h) {
            const ModelState& m = ready(h).lab.model();
            // The count is held to the array's range on both sides: a count above the capacity
            // would read past the end, and a negative one would turn into a huge size. With a
            // capacity of 10000, a count of 12345 yields 10000 values.
            return copyToArray(m.sumHistory,
                               std::size_t(std::clamp(m.sumHistoryCount, 0, kSumHistoryCapacity)));
        },
        "The sum S of the profile at the start of each tick since \"Go\", as a new\n"
        "float64 array (the first 10000 ticks of a longer run).");
    lab.def_property_readonly(
        "total_sum", [](LabHandle& h) { return ready(h).lab.model().totalSum; },
        "The sum S of the profile at the start of the latest tick.");
    lab.def_property_readonly(
        "shown_steps", [](LabHandle& h) { return ready(h).lab.controls().shown.steps; },
        "The step count \"Nsteps=\" shows: written by ticks, not by every step.");
    lab.def_property_readonly(
        "shown_sum", [](LabHandle& h) { return ready(h).lab.controls().shown.sum; },
        "The sum \"Sy=\" shows.");
    lab.def_property_readonly(
        "shown_peaks",
        [](LabHandle& h) {
            const auto& peaks = ready(h).lab.controls().shown.peaks;
            // A vector is cast to a Python list, and py::tuple turns that into a tuple, which
            // marks the peaks as a fixed set that cannot be assigned to.
            return py::tuple(py::cast(std::vector<double>(peaks.begin(), peaks.end())));
        },
        "The six peak sums the tracking display shows, largest first.");
    lab.def_property(
        "box_ball_mode", [](LabHandle& h) { return ready(h).lab.controls().boxBallMode; },
        [](LabHandle& h, bool on) { operate(h, [on](Lab& l) { return l.setBoxBallMode(on); }); },
        "True runs the box-ball automaton instead of the lattice. Switching it on\n"
        "starts the automaton as the menu does: a row of 50 boxes and the first\n"
        "pattern, with its preview pending.");

    // The default path is converted to a Python object while the module is being set up, which
    // needs the filesystem caster included at the top. A relative path is resolved against the
    // working directory at the time of the call.
    lab.def("save", save, py::arg("path") = std::filesystem::path(kStateFileName),
            "Save the run settings and the profile as \"Write All\" does, in the\n"
            "data.cfg format. OSError if the file cannot be written; the file then\n"
            "keeps what it held.");
    lab.def("load", load, py::arg("path") = std::filesystem::path(kStateFileName),
            "Load a data.cfg file as \"Read All\" does; the next tick draws it. OSError\n"
            "if it cannot be read, ValueError if it is no state file; either way the\n"
            "laboratory is unchanged.");
    lab.def("save_experiment", saveExperiment, py::arg("path"), py::arg("note") = std::string(),
            "Save everything the window's \"Save experiment...\" saves (every parameter,\n"
            "mode and switch, the stick set, the profile and the cells) as an\n"
            "experiment file, with note as its note. It holds a ring of any size,\n"
            "where save() (data.cfg) holds at most SITE_CAPACITY sites. OSError if\n"
            "the file cannot be written; the file then keeps what it held.");
    lab.def("load_experiment", loadExperiment, py::arg("path"),
            "Load an experiment file as \"Open experiment...\" does and return its note.\n"
            "OSError if it cannot be read, ValueError if it is no experiment; either\n"
            "way the laboratory is unchanged.");
    lab.def("copy", copyOf, "A full snapshot of this laboratory that goes its own way from here.");
    lab.def("__copy__", copyOf);
    // The copy module passes a memo to __deepcopy__, so the argument must be accepted although it
    // is not used; copyOf already makes a full copy.
    lab.def(
        "__deepcopy__", [](LabHandle& h, const py::object&) { return copyOf(h); }, py::arg("memo"));
    lab.def("__repr__", describe);
}

}  // namespace lattirune::python
