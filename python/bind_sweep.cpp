// The parameter sweep's engine for the package's sweep() and dask_sweep():
// requests are built from Python values here, rows come back as plain tuples
// (which pickle, so Dask can carry them between machines) and the package
// arranges them.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "storage/file_io.h"
#include "sweep/sweep.h"

namespace lattirune::python {

namespace {

// Everything of a request that Python passes besides the base.
struct SweepOptions {
    // sweepOptions fills these fields by position, so their order here and the order in its return
    // statement have to change together.
    std::int64_t stepLimit = kDefaultSweepStepLimit;
    int watchedSite = kDefaultWatchedSite;
    bool trackSpeeds = false;
};

// Takes both numbers as long long, the width Python's ints are read in, so that a value is checked
// before it is narrowed to its field.
SweepOptions sweepOptions(long long stepLimit, long long watchedSite, bool trackSpeeds) {
    // The request's own check explains a value out of range; here only what
    // would not fit its fields is refused.
    if (stepLimit < 1 || stepLimit > kMaxSweepStepLimit)
        throw py::value_error("step_limit must be within 1 ... " + std::to_string(kMaxSweepStepLimit) +
                              ", got " + std::to_string(stepLimit));
    // Sites count from 0, so kSiteCapacity itself is refused. The bound is the capacity, not the
    // length of the ring being swept, which this function does not know.
    if (watchedSite < 0 || watchedSite >= kSiteCapacity)
        throw py::value_error("watched_site must be within 0 ... " + std::to_string(kSiteCapacity - 1) +
                              ", got " + std::to_string(watchedSite));
    return {stepLimit, int(watchedSite), trackSpeeds};
}

// The base: a word of the batch program's sweep ("dettime", "dettime2",
// "1" ... "16", "current"), an example's number, or a Lab for "current".
SweepBase sweepBase(const py::handle& base, LabHandle*& snapshot) {
    // Cleared first, so that every path without a Lab leaves null. The callers take a non-null
    // pointer to mean that a live laboratory has to be guarded.
    snapshot = nullptr;
    // The cast runs through the type_caster in lab_handle.h, so an object made by Lab.__new__
    // without __init__ raises TypeError here.
    if (py::isinstance<LabHandle>(base)) {
        snapshot = &base.cast<LabHandle&>();
        // The base borrows the laboratory by pointer and copies nothing: the Python object passed
        // as base has to outlive the request. The bindings below hold it as an argument for the
        // whole call.
        return SweepBase{SweepBaseKind::Current, 0, &snapshot->lab};
    }
    std::string word;
    // Numbers and words meet in one parser: the int 6 becomes "6" and is then the same base as the
    // string "6".
    if (py::isinstance<py::str>(base))
        word = base.cast<std::string>();
    else if (py::isinstance<py::int_>(base))
        word = std::to_string(base.cast<long long>());
    else
        throw py::type_error("base is 'dettime', 'dettime2', an example 1 ... 16 or a Lab, not a " +
                             std::string(py::str(base.get_type().attr("__name__"))));
    // Caught before the parser sees it, because a word carries no laboratory to start the runs
    // from.
    if (word == "current")
        throw py::value_error("base 'current' sweeps a laboratory as it is: pass the Lab itself as base");
    const auto parsed = parseSweepBase(word);
    if (!parsed)
        throw py::key_error("unknown sweep base '" + word +
                            "'; choose 'dettime', 'dettime2', an example 1 ... 16 or a Lab");
    return *parsed;
}

// Serves both axes; valuesName is only for the messages, so that an error names the argument the
// caller wrote, values or values2.
SweepAxis sweepAxis(const std::string& word, const py::handle& values, const char* valuesName) {
    const auto parameter = parseSweepParameter(word);
    if (!parameter) {
        // The choices come from the same sweepParameters() that fills SWEEP_PARAMETERS, so the
        // message and the module's tuple list the same words.
        std::vector<std::string> words;
        for (const SweepParameter p : sweepParameters()) words.emplace_back(sweepParameterWord(p));
        throw py::key_error("unknown sweep parameter '" + word + "'; choose " + listChoices(words));
    }
    // ensure gives an empty array instead of raising when the conversion fails, hence the test
    // below. forcecast lets lists and integer arrays through as doubles, and c_style makes the
    // elements contiguous, which the pointer range in the return statement relies on.
    const auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(values);
    if (!array) throw py::type_error(std::string(valuesName) + " takes a sequence of numbers");
    // A bare number converts to an array of 0 dimensions and is refused here. An empty sequence
    // has one dimension and goes on with no values, so any objection to it has to come from
    // checkSweep.
    if (array.ndim() != 1)
        throw py::value_error(std::string(valuesName) + " takes a one-dimensional sequence of numbers, got " +
                              std::to_string(array.ndim()) + " dimensions");
    // The values are copied out of numpy's memory, so the sweep can read them without the GIL and
    // later writes to the caller's array do not reach it.
    return SweepAxis{*parameter, std::vector<double>(array.data(), array.data() + array.shape(0))};
}

// A request as Python describes it; the Lab of a "current" base comes back
// in snapshot, to be kept from other threads while the sweep reads it.
SweepRequest sweepRequest(const py::handle& base, const std::string& param, const py::handle& values,
                          const std::optional<std::string>& param2, const py::handle& values2,
                          const SweepOptions& options, LabHandle*& snapshot) {
    SweepRequest request;
    request.base = sweepBase(base, snapshot);
    request.first = sweepAxis(param, values, "values");
    // The second axis comes whole or not at all: param2 without values2 and values2 without param2
    // are both errors, rather than one of them being dropped silently.
    if (param2) {
        if (values2.is_none()) throw py::value_error("param2 needs its values2");
        request.second = sweepAxis(*param2, values2, "values2");
    } else if (!values2.is_none()) {
        throw py::value_error("values2 needs its param2");
    }
    request.stepLimit = options.stepLimit;
    request.watchedSite = options.watchedSite;
    request.trackSpeeds = options.trackSpeeds;
    // Must come before checkSweep, which receives a pointer to this Lab in request.base: while
    // another thread's long call is changing the laboratory, the caller gets a RuntimeError
    // instead.
    if (snapshot) ready(*snapshot);
    if (const auto problem = checkSweep(request)) throw py::value_error("sweep refused: " + *problem);
    return request;
}

// (value, value2, steps, end, sum, peaks, speeds): everything a row holds
// that a result can show.
using RowTuple =
    std::tuple<double, double, std::int64_t, std::string, double, std::vector<double>, std::vector<double>>;

// The end travels as its word, not as the enum's number, and endOfWord turns it back. Note that
// trackSpeeds of a row is a list of numbers, while the option of that name is a switch.
RowTuple rowTuple(const SweepRow& row) {
    return {row.value,      row.value2,
            row.steps,      std::string(sweepEndWord(row.end)),
            row.finalSum,   std::vector<double>(row.peaks.begin(), row.peaks.end()),
            row.trackSpeeds};
}

// Inverts sweepEndWord by trying each end in turn. An end missing from this list could leave
// through rowTuple but would be refused on its way back to _sweep_csv.
SweepEnd endOfWord(const std::string& word) {
    for (const SweepEnd end : {SweepEnd::Arrival, SweepEnd::Limit, SweepEnd::BlowUp, SweepEnd::Fault})
        if (sweepEndWord(end) == word) return end;
    throw py::value_error("unknown sweep end '" + word + "'");
}

// The inverse of rowTuple. The indices follow the order of RowTuple, so a field added or moved
// there has to be moved here too.
SweepRow rowOfTuple(const RowTuple& tuple) {
    SweepRow row;
    row.value = std::get<0>(tuple);
    row.value2 = std::get<1>(tuple);
    row.steps = std::get<2>(tuple);
    row.end = endOfWord(std::get<3>(tuple));
    row.finalSum = std::get<4>(tuple);
    const auto& peaks = std::get<5>(tuple);
    // Checked before the copy, which does not resize row.peaks: a longer list would be written
    // past its end, and a shorter one would leave the last peaks unset by the tuple.
    if (peaks.size() != row.peaks.size()) throw py::value_error("a sweep row holds six peaks");
    std::copy(peaks.begin(), peaks.end(), row.peaks.begin());
    row.trackSpeeds = std::get<6>(tuple);
    return row;
}

// Runs the request on jobs threads (0: every core) without the GIL. Ctrl-C
// cancels it once a run has finished: no new run starts, the running ones
// stop at their next tick, and KeyboardInterrupt is raised.
std::vector<RowTuple> runRequest(const SweepRequest& request, unsigned jobs, LabHandle* snapshot) {
    // Made before the GIL is released and destroyed after it is held again, also when an exception
    // leaves the function, because the busy mark is touched only under the GIL. Without a Lab
    // there is nothing to mark.
    std::optional<LongCall> keepSnapshot;
    if (snapshot) keepSnapshot.emplace(*snapshot);
    bool interrupted = false;
    SweepResult result;
    {
        py::gil_scoped_release released;
        // The progress counts are ignored; the callback serves to look for Ctrl-C. A non-zero
        // PyErr_CheckSignals leaves KeyboardInterrupt set as the Python error, and returning false
        // asks the sweep to stop.
        result = runSweep(request, jobs, [&interrupted](std::size_t, std::size_t) {
            py::gil_scoped_acquire gil;
            interrupted = PyErr_CheckSignals() != 0;
            return !interrupted;
        });
    }
    // Looked at before result.error, so a cancelled sweep raises KeyboardInterrupt, not a
    // ValueError. It stands outside the block above because error_already_set fetches the pending
    // Python error and needs the GIL for it.
    if (interrupted) throw py::error_already_set();
    if (!result.error.empty()) throw py::value_error("sweep refused: " + result.error);
    std::vector<RowTuple> rows;
    rows.reserve(result.rows.size());
    for (const SweepRow& row : result.rows) rows.push_back(rowTuple(row));
    return rows;
}

}  // namespace

void bindSweep(py::module_& module) {
    module.def(
        "_sweep",
        [](const py::object& base, const std::string& param, const py::object& values,
           const std::optional<std::string>& param2, const py::object& values2, long long jobs,
           long long stepLimit, long long watchedSite, bool trackSpeeds) {
            // Tested before the cast to unsigned, in which -1 would become 4294967295. 0 passes
            // and stands for a thread per core.
            if (jobs < 0 || jobs > 4096)
                throw py::value_error("jobs must be within 1 ... 4096, got " + std::to_string(jobs));
            LabHandle* snapshot = nullptr;
            // sweepOptions runs while the arguments are evaluated, so a bad step_limit or
            // watched_site is reported before a bad base or axis.
            const SweepRequest request =
                sweepRequest(base, param, values, param2, values2,
                             sweepOptions(stepLimit, watchedSite, trackSpeeds), snapshot);
            return runRequest(request, unsigned(jobs), snapshot);
        },
        py::arg("base"), py::arg("param"), py::arg("values"), py::arg("param2"), py::arg("values2"),
        py::arg("jobs"), py::arg("step_limit"), py::arg("watched_site"), py::arg("track_speeds"),
        "The runs of a sweep as (value, value2, steps, end, sum, peaks, speeds)\n"
        "tuples in value order; jobs 0 means one thread per core.");
    module.def(
        "_check_sweep",
        [](const py::object& base, const std::string& param, const py::object& values,
           const std::optional<std::string>& param2, const py::object& values2, long long stepLimit,
           long long watchedSite, bool trackSpeeds) {
            // Filled by sweepRequest and then dropped: nothing runs here, so no LongCall has to
            // guard the Lab.
            LabHandle* snapshot = nullptr;
            (void)sweepRequest(base, param, values, param2, values2,
                               sweepOptions(stepLimit, watchedSite, trackSpeeds), snapshot);
        },
        py::arg("base"), py::arg("param"), py::arg("values"), py::arg("param2"), py::arg("values2"),
        py::arg("step_limit"), py::arg("watched_site"), py::arg("track_speeds"),
        "Raises what _sweep would raise for the request, without running it.");
    module.def(
        "_sweep_csv",
        [](const py::object& base, const std::string& param, const py::object& values,
           const std::optional<std::string>& param2, const py::object& values2, long long stepLimit,
           long long watchedSite, bool trackSpeeds, const std::vector<RowTuple>& tuples) {
            LabHandle* snapshot = nullptr;
            // The request is rebuilt because the rows alone do not say what was swept. With a Lab
            // as base this applies the same checks again, so a busy one raises RuntimeError here
            // too.
            const SweepRequest request =
                sweepRequest(base, param, values, param2, values2,
                             sweepOptions(stepLimit, watchedSite, trackSpeeds), snapshot);
            std::vector<SweepRow> rows;
            rows.reserve(tuples.size());
            for (const RowTuple& tuple : tuples) rows.push_back(rowOfTuple(tuple));
            return sweepCsv(request, rows,
                            trackSpeeds ? SweepCsvColumns::Measures : SweepCsvColumns::Arrival);
        },
        py::arg("base"), py::arg("param"), py::arg("values"), py::arg("param2"), py::arg("values2"),
        py::arg("step_limit"), py::arg("watched_site"), py::arg("track_speeds"), py::arg("rows"),
        "The CSV text of the batch program's sweep for rows of _sweep.");
    module.def(
        "_check_csv_path",
        [](const std::string& path) {
            // pybind11 has no ready-made exception class for OSError, so the error is set by hand
            // and error_already_set carries it to Python.
            if (const auto problem = whyNotWritable(path)) {
                PyErr_SetString(
                    PyExc_OSError,
                    ("the sweep's CSV cannot be written to " + shownPath(path) + ": " + *problem).c_str());
                throw py::error_already_set();
            }
        },
        py::arg("path"), "Raises OSError when a CSV could not even start to be written at path.");
    module.def(
        "_write_csv",
        [](const std::string& path, const std::string& text) -> std::optional<std::string> {
            // Holds the reason when the write fails. It is returned as text rather than raised,
            // which leaves the choice of what to do to the Python caller.
            std::string error;
            if (writeFileAtomically(
                    path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error))
                return std::nullopt;
            return shownPath(path) + ": " + error;
        },
        py::arg("path"), py::arg("text"),
        "Writes text to path whole or not at all; None, or why it was not written.");
    // One pass fills both lists, so each integer word is also among SWEEP_PARAMETERS. The tuple
    // keeps the engine's order; the frozenset is for membership tests and has none.
    std::vector<std::string> words;
    std::vector<std::string> integerWords;
    for (const SweepParameter p : sweepParameters()) {
        words.emplace_back(sweepParameterWord(p));
        if (isIntegerParameter(p)) integerWords.emplace_back(sweepParameterWord(p));
    }
    module.attr("SWEEP_PARAMETERS") = py::tuple(py::cast(words));
    module.attr("_INTEGER_SWEEP_PARAMETERS") = py::frozenset(py::cast(integerWords));
}

}  // namespace lattirune::python
