// The lattice map's solitary waves, computed without a laboratory, and placed
// on a laboratory's ring.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/solitary_wave.h"
#include "bindings.h"

namespace lattirune::python {

namespace {

// The equation from keyword arguments: a term left out of `terms` is
// switched off, whatever its coefficient.
WaveEquation waveEquation(double a, double b, double c, int flowSign, const std::vector<std::string>& terms,
                          double background) {
    // Slots 0, 1 and 2 stand for a, b and c. The length is tested first, so an empty name or "ab"
    // is refused before its letter counts. A name given twice sets the same slot again and does no
    // harm, and an empty list leaves all three terms off.
    bool on[3] = {false, false, false};
    for (const std::string& term : terms) {
        if (term.size() != 1 || term[0] < 'a' || term[0] > 'c')
            throw py::value_error(
                "terms holds the names of the terms switched on, \"a\", \"b\" and \"c\"; got '" + term + "'");
        on[term[0] - 'a'] = true;
    }
    WaveEquation eq;
    // A term that is off becomes a coefficient of 0, so the solver needs no switches of its own:
    // terms ["a", "c"] with b = 0.3 solves with b = 0.
    eq.a = on[0] ? a : 0.0;
    eq.b = on[1] ? b : 0.0;
    eq.c = on[2] ? c : 0.0;
    eq.flowSign = flowSign;
    eq.background = background;
    return eq;
}

SolitaryWave solve(const WaveEquation& eq, double amplitude) {
    // Declared outside the block so that it outlives the GIL release. The solver works on plain
    // C++ data and needs no Python object, so other threads can run meanwhile. The failure is
    // thrown after the block, when the GIL is held again.
    WaveSolve result;
    {
        py::gil_scoped_release release;
        result = SolveSolitaryWave(eq, amplitude);
    }
    if (!result.found) throw py::value_error(result.error);
    return result.wave;
}

}  // namespace

void bindSolitaryWave(py::module_& module, LabClass& lab) {
    // The class is registered before the functions that return it, because pybind11 cannot convert
    // a SolitaryWave it does not know. No constructor is bound, so Python gets waves from the
    // solver. As an example of the speed, 0.25 puts the peak 10 sites higher after 40 steps.
    py::class_<SolitaryWave>(module, "SolitaryWave",
                             "A solitary wave of the lattice map: a profile u with y(n) at step t\n"
                             "equal to u(n - speed * t), computed by solitary_wave().")
        .def_readonly("speed", &SolitaryWave::speed, "Sites per lattice step, positive towards higher sites.")
        .def_readonly("amplitude", &SolitaryWave::amplitude, "The peak's height above the background.")
        .def_property_readonly(
            "background", [](const SolitaryWave& w) { return w.equation.background; },
            "The level ahead of the wave.")
        .def_readonly("window_amplitude", &SolitaryWave::windowAmplitude,
                      "What the soliton tracker reads as its amplitude: the three-site\n"
                      "window's excess over the background, averaged over the wave's phases.")
        .def_readonly("tail", &SolitaryWave::tail,
                      "The height of the level step (shelf) the wave leaves behind it: the map\n"
                      "has no exact solitary wave in general, and this is the one whose only\n"
                      "departure is that step. Near rounding on a level near 0 with a tiny c.")
        .def_readonly("residual", &SolitaryWave::residual,
                      "The largest residual of the functional equation on the solver's grid.")
        .def("at", &SolitaryWave::at, py::arg("z"),
             "u(z), z in sites from the peak (the background beyond the computed stretch).")
        .def(
            "sample",
            [](const SolitaryWave& w, long long points, double center) {
                // points must be within range before int(points) narrows it, or a large value
                // could wrap into a wrong length. center is checked for being finite but not for
                // lying on the ring.
                if (points < 1 || points > kLargestRing)
                    throw py::value_error("points must be within 1 ... " + std::to_string(kLargestRing) +
                                          ", got " + std::to_string(points));
                if (!std::isfinite(center)) throw py::value_error("center must be a finite number");
                const std::vector<double> sites = w.sites(int(points), center);
                // The vector ends with this call, so its values are copied into an array that
                // Python owns.
                return copyToArray(sites.data(), sites.size());
            },
            py::arg("points"), py::arg("center"),
            "The wave at the sites 0 ... points-1 of a ring as a new numpy array, its\n"
            "peak at site center (fractions allowed); ready for Lab.profile.")
        .def("__repr__", [](const SolitaryWave& w) {
            // std::to_string prints six decimals, so an amplitude of 0.5 appears as 0.500000 and
            // one of 0.0000001 as 0.000000. Read the attributes for the full value.
            return "<SolitaryWave amplitude " + std::to_string(w.amplitude) + ", speed " +
                   std::to_string(w.speed) + ">";
        });

    const char* equationDoc =
        "The equation is y(n) <- y(n) + s (a y^2 + b y + c) (y(n-1) - y(n+1)) with\n"
        "s = flow_sign; a term whose name is not in terms is switched off. The\n"
        "wave stands on background (0 unless given).";
    // The equation's arguments are keyword-only, so three bare numbers cannot be mixed up, and a,
    // b and c have no defaults. The doc string is joined in a temporary that lives until def
    // returns; that is long enough, because pybind11 keeps its own copy.
    module.def(
        "solitary_wave",
        [](double amplitude, double a, double b, double c, int flowSign,
           const std::vector<std::string>& terms, double background) {
            return solve(waveEquation(a, b, c, flowSign, terms, background), amplitude);
        },
        py::arg("amplitude"), py::kw_only(), py::arg("a"), py::arg("b"), py::arg("c"),
        py::arg("flow_sign") = 1, py::arg("terms") = std::vector<std::string>{"a", "b", "c"},
        py::arg("background") = 0.0,
        (std::string("The solitary wave whose peak stands amplitude above the background,\n"
                     "computed by Newton's method (see the user guide). ") +
         equationDoc + "\nRaises ValueError, naming the argument, where there is none.")
            .c_str());

    module.def(
        "solitary_wave_family",
        [](const std::vector<double>& amplitudes, double a, double b, double c, int flowSign,
           const std::vector<std::string>& terms, double background) {
            const WaveEquation eq = waveEquation(a, b, c, flowSign, terms, background);
            // All amplitudes are checked before the first one is solved, so a bad last entry fails
            // at once and not after long work. The negated isfinite test also catches NaN, which
            // the comparison with 0 would let through.
            for (const double amplitude : amplitudes)
                if (!std::isfinite(amplitude) || amplitude <= 0.0)
                    throw py::value_error("amplitudes must be positive finite numbers, got " +
                                          std::to_string(amplitude));
            std::vector<double> speeds;
            speeds.reserve(amplitudes.size());
            {
                py::gil_scoped_release release;
                // A failed solve adds nan and the loop goes on, so speeds[i] belongs to
                // amplitudes[i]: if the second of three is not found, the result is speed, nan,
                // speed. solitary_wave() raises an error in that case. An empty list gives an
                // empty array.
                for (const double amplitude : amplitudes) {
                    const WaveSolve result = SolveSolitaryWave(eq, amplitude);
                    speeds.push_back(result.found ? result.wave.speed
                                                  : std::numeric_limits<double>::quiet_NaN());
                }
            }
            // The numpy array is made after the block has ended, since creating a Python object
            // needs the GIL.
            return copyToArray(speeds.data(), speeds.size());
        },
        py::arg("amplitudes"), py::kw_only(), py::arg("a"), py::arg("b"), py::arg("c"),
        py::arg("flow_sign") = 1, py::arg("terms") = std::vector<std::string>{"a", "b", "c"},
        py::arg("background") = 0.0,
        (std::string("The speeds of the solitary waves of the given amplitudes as a numpy array,\n"
                     "nan where no wave was found. ") +
         equationDoc)
            .c_str());

    lab.def(
        "place_solitary_wave",
        [](LabHandle& handle, double amplitude, double position, double background) {
            // The wave is read from placedWave() on the next line, so this call must have
            // succeeded by then; an exception from operate skips that read.
            operate(handle, [&](Lab& l) { return l.placeSolitaryWave(amplitude, position, background); });
            // The lambda's deduced return type is a plain SolitaryWave, so Python receives a copy
            // that stays the same when the laboratory later changes.
            return handle.lab.placedWave()->wave;
        },
        py::arg("amplitude"), py::arg("position"), py::arg("background") = 0.0,
        "\"Exploring part\" > \"Solitary wave...\": a new experiment with the solitary wave of\n"
        "the laboratory's equation, peak amplitude above background at site position.\n"
        "Returns the wave; ValueError where none is found.");
}

}  // namespace lattirune::python
