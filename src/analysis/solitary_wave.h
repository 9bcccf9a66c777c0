#pragma once

#include <atomic>
#include <span>
#include <string>
#include <vector>

namespace lattirune {

struct ModelState;

// The equation a solitary wave travels on: y(n) <- y(n) + s P(y(n)) (y(n-1) -
// y(n+1)), P(y) = a y^2 + b y + c, about a constant background.
struct WaveEquation {
    double a = 0.0;           // coefficient of y^2 as the step uses it; 0 when switched off
    double b = 0.0;           // of y (1/n in the small-c form); 0 when switched off
    double c = 0.0;           // constant (exp(-k) in the small-c form); 0 when switched off
    int flowSign = 1;         // s, +1 or -1
    double background = 0.0;  // the level far from the wave
    bool clampAtZero = true;  // the step sets values below 0 to 0

    double p(double y) const { return (a * y + b) * y + c; }
    double slope(double y) const { return 2.0 * a * y + b; }

    bool operator==(const WaveEquation&) const = default;
};

// The equation the laboratory's lattice steps, about the given background.
WaveEquation WaveEquationOf(const ModelState& state, double background);

// A solitary wave: a profile u with y(n) at step t equal to u(n - v t),
//
//   u(z - v) = u(z) + s P(u(z)) (u(z - 1) - u(z + 1)),   u -> background far away.
//
// It is computed on a periodic grid of pointsPerSite points per site,
// values[j] at z = (j - N/2) / pointsPerSite, the peak at z = 0 (see
// SolveSolitaryWave for the method).
struct SolitaryWave {
    WaveEquation equation;
    double amplitude = 0.0;  // u(0) - background, the peak's height
    double speed = 0.0;      // v, sites per lattice step
    double windowAmplitude =
        0.0;                // what the tracker reads: three-site window excess, mean over the wave's phases
    double residual = 0.0;  // largest |u(z - v) - u(z) - s P (u(z-1) - u(z+1))| on the grid
    // The height of the level step (shelf) the wave leaves behind it, or the
    // unfolding below if that is larger: the map has no exact solitary wave
    // in general, and this is how far the computed one is from being one
    // (see solitary_wave.cpp). Near rounding for an exact solitary wave.
    double tail = 0.0;
    // The larger of the two unfolding terms the solve needed beyond the
    // functional equation; near rounding unless the grid is too short.
    double unfolding = 0.0;
    int pointsPerSite = 1;  // M, grid points per site
    std::vector<double> values;

    double gridLength() const { return double(values.size()) / pointsPerSite; }
    // u(z) by trigonometric interpolation of the grid; the background beyond it.
    double at(double z) const;
    // u at the sites 0 ... points-1 of a ring, the peak at `center` (the
    // nearest image of the wave on the ring).
    std::vector<double> sites(int points, double center) const;
};

struct WaveSolve {
    bool found = false;
    SolitaryWave wave;  // when found
    std::string error;  // why not, in a sentence naming the argument or the failure
};

// Solves for the wave of the given peak height by Newton's method on a
// periodic grid; see solitary_wave.cpp for method, grid and accuracy. With
// `start` the iteration starts from that wave (continuation), else from the
// lattice ODE's exact soliton of the equation linearised about the background.
WaveSolve SolveSolitaryWave(const WaveEquation& equation, double amplitude,
                            const SolitaryWave* start = nullptr);

// Why a family's continuation stopped.
enum class FamilyEnd {
    Complete,       // every amplitude asked for has its wave
    Fold,           // the speed stopped growing with the amplitude
    NoConvergence,  // Newton's method found no wave at the next amplitude
    ClampActive,    // the wave dips below 0 where the step clamps
    Refused,        // the arguments allow no wave at all
    Cancelled,      // the caller's cancel flag was raised
};
const char* describe(FamilyEnd end);

struct WaveFamily {
    std::vector<SolitaryWave> waves;  // one per amplitude, in order, up to the end
    FamilyEnd end = FamilyEnd::Complete;
    std::string reason;  // the end in a sentence, with the amplitude where it came
};

// The waves of increasing amplitudes, each started from the ODE soliton and,
// where that fails, continued from the last wave.
// A raised `cancel` ends it before the next amplitude.
WaveFamily SolitaryWaveFamily(const WaveEquation& equation, std::span<const double> amplitudes,
                              const std::atomic<bool>* cancel = nullptr);

// The lattice ODE's exact soliton for P(y) = b y on the background z0 (dy/dt
// = b y (y(n-1) - y(n+1))): y(n) = z0 T(-n-1) T(-n+2) / (T(-n) T(-n+1)),
// T(j) = 1 + exp(2 kappa (j + n0) + 2 z0 b sinh(2 kappa) t), of speed
// b z0 sinh(2 kappa) / kappa and peak height z0 cosh^2(3 kappa/2) / cosh^2(kappa/2).
// Its profile at x = n - n0 - speed t, peak at x = 1/2.
double OdeSolitonProfile(double z0, double kappa, double x);
// The kappa whose soliton stands `height` above z0 > 0.
double OdeSolitonKappa(double z0, double height);

}  // namespace lattirune
