#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"

// An experiment as a readable text file to share: every parameter, mode and
// switch of a laboratory, its stick set, its profile and cells, and a note.
// The file is JSON with a format name and version, so a reader can tell an
// experiment from any other JSON and refuse one written by a later format.
namespace lattirune {

inline constexpr std::string_view kExperimentFormat = "lattirune experiment";
inline constexpr int kExperimentVersion = 1;
// Files larger than this are not experiments: 4 MB of settings and note, and
// at most 34 bytes a site for the longest ring (a real of up to 24
// characters, its separator and indent, and a cell). One of 1024 sites is
// about 30 KB.
inline constexpr std::size_t kLargestExperimentFile = 4 * 1024 * 1024 + 34 * std::size_t(kLargestRing);
// The factors the "<" and ">" coefficient buttons can have.
inline constexpr const auto& kExperimentAdjustFactors = kAdjustFactors;

struct Experiment {
    std::string note;          // free text of the experimenter, UTF-8
    bool boxBallMode = false;  // the box-ball automaton instead of the lattice

    // Run: sites, stepping and stopping.
    std::int32_t pointCount = 30;   // N, 1 ... kLargestRing
    std::int32_t stepsPerTick = 1;  // lattice steps per tick ("Speed ="); <= 0 none
    std::int32_t tickInterval = 5;  // milliseconds between ticks ("delay ="); <= 0 never
    std::int32_t stopTick = 180;    // the run stops when the step count meets it
    bool trackInvariants = false;   // each tick shows the sum and the six peaks
    bool arrivalWatch = false;      // the run stops when the pulse reaches site 25

    // Equation y += s*(a*y*y + b*y + c)*(yL - yR).
    double coefA = 1.0;
    double coefB = 0.01;
    double coefC = 0.612;
    bool smallCMode = false;  // b = 1/n and c = exp(-k) instead of b and c
    std::int32_t nDivisor = 21;
    std::int32_t kExponent = 20;
    bool dropA = false;  // the a*y*y term is off
    bool dropB = false;
    bool dropC = false;
    bool allowNegative = false;  // values below 0 are kept
    bool flowReversed = false;   // s = -1 ("Make b =-b")
    double adjustFactor = 1.1;   // one of kExperimentAdjustFactors

    // Display.
    std::int32_t verticalScale = 100;  // pixels per unit of y ("A*=")
    double baselineOffset = 0.0;       // subtracted before drawing ("C=")
    bool showLogGraph = false;         // "Stop" plots ln y over the sites
    int exampleIndex = -1;             // the selected "EXAMPLES" item, -1 none, up to 16

    // Profile builder.
    double constLevel = 0.0;
    double stepLevel = 0.1;
    double randomAmplitude = 50.0;  // "100*A="
    std::int32_t randomCount = 10;  // sites the noise disturbs
    std::array<std::int16_t, 6> stickSite = {10, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 6> stickHeight = {50, 0, 0, 0, 0, 0};  // hundredths

    // Box-ball automaton: the row closed into a ring, and a carrier of
    // limited capacity (0: it takes every ball it meets, the plain step).
    bool periodicRow = false;
    std::int32_t carrierCapacity = 0;

    std::vector<double> profile;      // y(0) ... y(N-1)
    std::vector<std::uint8_t> cells;  // the box-ball row, N cells of 0 or 1
};

// The experiment as indented JSON text. Reals are the shortest text that
// reads back to the same double; NaN and the infinities, which JSON lacks,
// are written as the strings "nan", "inf" and "-inf".
std::string writeExperiment(const Experiment& experiment);

struct ExperimentReadResult {
    std::optional<Experiment> experiment;
    std::string error;  // names the field: "field \"equation.a\": ..." when experiment is empty
};

// Reads and checks a whole file: its format and version, every field's
// presence, kind and range, no field the format does not have, and the
// profile and cells holding N values each.
ExperimentReadResult readExperiment(std::string_view text);

// One comment line for the top of an exported table: the program and the
// experiment's parameters, "# Lattirune 0.1, lattice, N=50, ...\n".
std::string experimentCommentLine(const Experiment& experiment);

}  // namespace lattirune
