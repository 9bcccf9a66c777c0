// The soliton tracker over a laboratory's runs.

#include <string>

#include "analysis/track_csv.h"
#include "bindings.h"

namespace lattirune::python {

void bindTracks(py::module_& module, LabClass& lab) {
    // Describes TrackPoint to numpy as a structured type whose field names are the member names.
    // It has to run before Track.points is first read, since copyToArray cannot make an array of
    // an unregistered struct.
    PYBIND11_NUMPY_DTYPE(TrackPoint, step, position, amplitude);

    // There is no py::init, so Python cannot make a Collision, only receive one, and the fields
    // are read-only.
    py::class_<Collision>(module, "Collision",
                          "A collision of a track with another, as the tracker reports it.")
        .def_readonly("other_id", &Collision::otherId, "The id of the other track.")
        .def_readonly("step", &Collision::step, "The step of their closest approach.")
        .def_readonly("phase_shift", &Collision::phaseShift,
                      "Sites the collision moved the track on beyond its free motion\n"
                      "(positive: towards higher sites); nan when it cannot be fitted.")
        .def_readonly("phase_shift_error", &Collision::phaseShiftError,
                      "The standard error of phase_shift in sites; nan when the stretches\n"
                      "around the collision hold too few sightings to show a scatter.")
        .def("__repr__", [](const Collision& c) {
            // Track 2 met at step 1500 prints as "<Collision with track 2 at step 1500>".
            return "<Collision with track " + std::to_string(c.otherId) + " at step " +
                   std::to_string(c.step) + ">";
        });

    // Read-only and without a constructor, like Collision. collisions and points are converted at
    // each read, so appending to the list or writing into the array leaves the Track as it was;
    // code that reads them in a loop should keep the result.
    py::class_<Track>(module, "Track", "One soliton followed from tick to tick (a copy, not a live view).")
        .def_readonly("id", &Track::id, "1, 2, ... in order of first sighting.")
        .def_readonly("first_step", &Track::firstStep, "The step of the first sighting.")
        .def_readonly("last_step", &Track::lastStep, "The step of the latest sighting.")
        .def_readonly("mean_amplitude", &Track::meanAmplitude,
                      "The mean amplitude over the sightings where the track was isolated.")
        .def_readonly("speed", &Track::speed,
                      "Sites per lattice step, positive towards higher sites; nan when unknown.\n"
                      "A lattice pulse's speed comes from the steps at which it passes each\n"
                      "half site in its isolated stretches, so the wobble within a hop does\n"
                      "not bias it.")
        .def_readonly("speed_error", &Track::speedError,
                      "The standard error of speed; nan when there are too few sightings.")
        .def_readonly("collisions", &Track::collisions, "The collisions, in the order they ended.")
        .def_readonly("alive", &Track::alive, "Still followed at the latest tick.")
        .def_property_readonly(
            "points", [](const Track& t) { return copyToArray(t.points.data(), t.points.size()); },
            "The sightings as a new structured array with fields step (int64),\n"
            "position (float64, sites, unwrapped across the ring's seam) and\n"
            "amplitude (float64). A long track keeps every second sighting.")
        .def("__repr__", [](const Track& t) {
            // Track 1 seen from step 200 to step 900 with two collisions prints as "<Track 1,
            // steps 200 ... 900, 2 collisions>".
            return "<Track " + std::to_string(t.id) + ", steps " + std::to_string(t.firstStep) + " ... " +
                   std::to_string(t.lastStep) + ", " + std::to_string(t.collisions.size()) + " collisions>";
        });

    // Getter and setter both go through ready(), as does each Lab property and method below:
    // deliverTicks changes the laboratory without the GIL, so even a plain read during another
    // thread's long call would be a data race. A new binding needs the same call.
    lab.def_property(
        "tracking", [](LabHandle& h) { return ready(h).lab.tracking(); },
        [](LabHandle& h, bool on) { ready(h).lab.setTracking(on); },
        "True feeds every tick that steps to the laboratory's soliton tracker (the\n"
        "profile, or the row in box-ball mode), the one the window's Solitons\n"
        "window shows. go() starts with no tracks; switching tracking off keeps\n"
        "the tracks found so far.");
    // The lambda declares no return type, so it returns a value and not a reference into the
    // tracker: a list already taken does not move on with later ticks.
    lab.def_property_readonly(
        "tracks", [](LabHandle& h) { return ready(h).lab.tracker().tracks(); },
        "Every track kept, ended and alive, in order of id (see tracking).");
    // Written from the same tracks() list as the property above, so the text and the objects agree
    // as long as no tick comes between.
    lab.def(
        "tracks_csv", [](LabHandle& h) { return TracksCsv(ready(h).lab.tracker().tracks()); },
        "The tracks as CSV text: track,first_step,last_step,amplitude,speed,collisions.");
    lab.def(
        "collisions_csv", [](LabHandle& h) { return CollisionsCsv(ready(h).lab.tracker().tracks()); },
        "The collisions of the tracks as CSV text, as the batch program's\n"
        "export-collisions writes them: track,other_track,step,phase_shift,\n"
        "phase_shift_error, one line per collision of each track.");
    // The getter returns the two numbers in the order the setter takes them, so a rule that was
    // read can be assigned back unchanged.
    lab.def_property(
        "noise_rule",
        [](LabHandle& h) {
            const SpuriousRule rule = ready(h).lab.tracker().spuriousRule();
            return py::make_tuple(rule.spreadFactor, rule.minLifetime);
        },
        [](LabHandle& h, std::pair<double, long long> rule) {
            // Written as a negated >= because nan compares false with everything: rule.first < 0.0
            // would let nan through, this form refuses it. Zero is accepted for both numbers.
            if (!(rule.first >= 0.0) || rule.second < 0)
                throw py::value_error("noise_rule needs a spread factor and a lifetime of 0 or more");
            // The pair goes in by position, the spread factor first. It is set through the Lab,
            // not on the tracker that the getter reads from.
            ready(h).lab.setSpuriousRule({rule.first, rule.second});
        },
        "(spread_factor, min_lifetime): what the tracker takes for noise. A peak\n"
        "standing less than spread_factor times the background's spread (1.4826\n"
        "times the median distance of the sites from the background) above the\n"
        "background is no soliton, and a track followed for fewer than\n"
        "min_lifetime steps is not reported. (0.0, 500) unless set; (0, 0) keeps\n"
        "every peak and track.");

    // Copies the whole history at each read, so with a long run it is worth keeping the pair
    // instead of asking for it again.
    lab.def_property_readonly(
        "spacetime",
        [](LabHandle& h) {
            const SpaceTimeHistory& history = ready(h).lab.spaceTime();
            const std::size_t rows = history.size();
            // Raised to 0 before the cast, since a negative count would become a huge std::size_t.
            // With no rows and no sites the result is an empty steps array and a 0 x 0 values
            // array.
            const auto sites = std::size_t(std::max(history.sites(), 0));
            // Both arrays start uninitialised; the loop below has to write each element before
            // they are returned.
            py::array_t<std::int64_t> steps(static_cast<py::ssize_t>(rows));
            py::array_t<double> values({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(sites)});
            std::int64_t* step = steps.mutable_data();
            double* value = values.mutable_data();
            for (std::size_t r = 0; r < rows; ++r) {
                step[r] = history.step(r);
                const std::span<const double> row = history.row(r);
                // values is row-major, so row r starts at r * sites: with 199 sites, row 2 starts
                // at element 398. This relies on history.row(r) holding exactly sites values, as a
                // longer row would run into the next one.
                std::copy(row.begin(), row.end(), value + r * sites);
            }
            return py::make_tuple(steps, values);
        },
        "The space-time history of the run as a pair (steps, values) of new arrays:\n"
        "steps (int64, one per row) the step count each row was recorded at, and\n"
        "values (float64, rows x N) the profile, or the box-ball cells as 0 and 1,\n"
        "one row per tick that stepped, oldest first. After a tick that stepped,\n"
        "the last row equals profile (cells) and the last step tick_count (the\n"
        "box-ball steps since go() in box-ball mode). go() starts it afresh, and\n"
        "so does a switch between the lattice and the box-ball row or a new N.\n"
        "The laboratory holds at most spacetime_memory_bound bytes of values\n"
        "(160 MiB unless set: 105,280 rows at N = 199, 20,480 at N = 1024); a\n"
        "longer run keeps its newest rows. A copy() starts with no rows.");
    // The constructor of LabHandle switches recording on, which is why a Lab made from Python
    // starts with True.
    lab.def_property(
        "spacetime_recording", [](LabHandle& h) { return ready(h).lab.spaceTimeRecording(); },
        [](LabHandle& h, bool on) { ready(h).lab.setSpaceTimeRecording(on); },
        "True (the start) keeps the space-time history; False stops adding rows\n"
        "and keeps those held.");
    // A value is a double of 8 bytes, so a row of 1024 sites takes 8192 bytes and 160 MiB holds
    // 167772160 / 8192 = 20480 rows.
    lab.def_property(
        "spacetime_memory_bound", [](LabHandle& h) { return ready(h).lab.spaceTime().memoryBound(); },
        [](LabHandle& h, long long bytes) {
            // Taken as a signed number and tested before the cast: -1 would otherwise turn into
            // the largest std::size_t and lift the bound altogether.
            if (bytes < 1)
                throw py::value_error("spacetime_memory_bound must be 1 byte or more, got " +
                                      std::to_string(bytes));
            ready(h).lab.setSpaceTimeMemoryBound(std::size_t(bytes));
        },
        "Bytes of values the space-time history holds at most (at least one row is\n"
        "always held). Setting it drops the rows held so far.");
}

}  // namespace lattirune::python
