// The soliton tracker over a laboratory's runs.

#include <string>

#include "analysis/track_csv.h"
#include "bindings.h"

namespace lattirune::python {

void bindTracks(py::module_& module, LabClass& lab) {
    PYBIND11_NUMPY_DTYPE(TrackPoint, step, position, amplitude);

    py::class_<Collision>(module, "Collision",
                          "A collision of a track with another, as the tracker reports it.")
        .def_readonly("other_id", &Collision::otherId, "The id of the other track.")
        .def_readonly("step", &Collision::step, "The step of their closest approach.")
        .def_readonly("phase_shift", &Collision::phaseShift,
                      "Sites the collision moved the track on beyond its free motion\n"
                      "(positive: towards higher sites); nan when it cannot be fitted.")
        .def("__repr__", [](const Collision& c) {
            return "<Collision with track " + std::to_string(c.otherId) + " at step " +
                   std::to_string(c.step) + ">";
        });

    py::class_<Track>(module, "Track", "One soliton followed from tick to tick (a copy, not a live view).")
        .def_readonly("id", &Track::id, "1, 2, ... in order of first sighting.")
        .def_readonly("first_step", &Track::firstStep, "The step of the first sighting.")
        .def_readonly("last_step", &Track::lastStep, "The step of the latest sighting.")
        .def_readonly("mean_amplitude", &Track::meanAmplitude,
                      "The mean amplitude over the sightings where the track was isolated.")
        .def_readonly("speed", &Track::speed,
                      "Sites per lattice step, positive towards higher sites; nan when unknown.")
        .def_readonly("collisions", &Track::collisions, "The collisions, in the order they ended.")
        .def_readonly("alive", &Track::alive, "Still followed at the latest tick.")
        .def_property_readonly(
            "points", [](const Track& t) { return copyToArray(t.points.data(), t.points.size()); },
            "The sightings as a new structured array with fields step (int64),\n"
            "position (float64, sites, unwrapped across the ring's seam) and\n"
            "amplitude (float64). A long track keeps every second sighting.")
        .def("__repr__", [](const Track& t) {
            return "<Track " + std::to_string(t.id) + ", steps " + std::to_string(t.firstStep) + " ... " +
                   std::to_string(t.lastStep) + ", " + std::to_string(t.collisions.size()) + " collisions>";
        });

    lab.def_property(
        "tracking", [](LabHandle& h) { return ready(h).tracking; },
        [](LabHandle& h, bool on) {
            if (on && !ready(h).tracking) h.tracker.reset();
            ready(h).tracking = on;
        },
        "True feeds every tick to a soliton tracker (the profile, or the row in\n"
        "box-ball mode). Switching it on starts with no tracks; switching it off\n"
        "keeps the tracks found so far.");
    lab.def_property_readonly(
        "tracks", [](LabHandle& h) { return ready(h).tracker.tracks(); },
        "Every track kept, ended and alive, in order of id (see tracking).");
    lab.def(
        "tracks_csv", [](LabHandle& h) { return TracksCsv(ready(h).tracker.tracks()); },
        "The tracks as CSV text: track,first_step,last_step,amplitude,speed,collisions.");
}

}  // namespace lattirune::python
