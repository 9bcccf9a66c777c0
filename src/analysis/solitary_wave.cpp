#include "analysis/solitary_wave.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

#include "analysis/fft.h"
#include "model/lattice.h"
#include "model/model_state.h"

// Method. The unknowns are the profile u on a periodic grid of N <= 1024
// points, M per site over L = N / M sites (both powers of two), the speed v
// and two unfolding numbers mu and lambda; the equations are
//
//   R(z_j) = u(z_j - v) - u(z_j) - s P(u_j) (u(z_j - 1) - u(z_j + 1)) + mu psi_j + lambda seam_j = 0,
//   u(0) = background + amplitude,   u'(0) = 0,   u(L/4 ahead of the peak) = background.
//
// The shifts by one site are shifts by M grid points and exact; the shift by
// v and the derivative are done in Fourier space (trigonometric
// interpolation), so for a wave that is analytic in a strip they are exact
// up to terms that fall exponentially with M. Translations of a wave are
// waves too, and so are waves of other heights and on other levels, so the
// functional equation alone leaves a three-parameter family; the peak's
// place and height and the level ahead of it pick one. That leaves two equations too
// many, which the unfolding terms absorb (psi is the starting guess's bump,
// seam a bump at the grid's seam, the point furthest from the wave): for an
// exact solitary wave mu and lambda come out at rounding level.
//
// The map has no exact solitary wave in general: dividing the equation by
// P(u) and integrating over z gives, for a wave that returns to its level,
// integral of (u(z - v) - u(z)) / P(u(z)) dz = 0, which the lattice ODE
// satisfies (its left side is -v times a total derivative) but the map only
// to first order in v: the second-order term v^2/2 * integral of P'(u) u'^2 /
// P(u)^2 is left. The wave the solver then finds leaves a small level step
// (a shelf) behind it, which the seam term takes up; the level ahead of the
// wave, the one it runs into on the lattice, is the background, and
// SolitaryWave::tail reports the shelf's height. On the level 0 with a tiny
// c, as in the examples, the shelf is of the order of c / b (2e-8 for "4)
// Make 6 solitons"); on a raised background it is a few percent of the
// height for the KdV waves of b = 1/21, and grows relative to the height as
// the height shrinks. A level pinned anywhere but ahead (the mean of the far
// field, say) shifts the speed by the shelf's share: on the lattice the wave
// then drifts off its predicted place within a few thousand steps.
//
// Newton's method solves the bordered system with a dense LU factorisation
// (partial pivoting), refactored only while the residual does not fall
// tenfold per step (a chord step costs O(N^2), a factorisation O(N^3),
// about 0.2 s at N = 1024).
//
// Start: the lattice ODE dy/dt = P(y) (y(n-1) - y(n+1)) with P linearised
// about the background, P(y) ~ P1 (y - bg + P0 / P1), is the Kac-van
// Moerbeke lattice on the level z0 = P0 / P1, whose exact soliton (see
// OdeSolitonProfile) is the starting profile, and its speed s P0 sinh(2
// kappa) / kappa the starting speed. For a = 0 and a small step it is the
// answer to first order in P1 * amplitude; for small amplitudes it is the
// continuum (KdV) wave.
//
// Grid: the ODE soliton falls off as exp(-2 kappa |x|), so the grid reaches
// 2 + 15 / kappa sites (at least 8) either side of the peak (tails below
// 1e-13 of the height), and its Fourier coefficients fall as exp(-pi k / (2
// kappa)), so M is at least 4 kappa (at least 4) where N <= 1024 leaves
// room. Accuracy: the residual, the tail and the unfoldings are reported
// with every wave; for
// the waves of "4) Make 6 solitons" the residual is below 1e-11 and the
// functional equation holds between the grid points to 1e-7 of the height.

namespace lattirune {

namespace {

constexpr int kMaxGridPoints = 1024;
constexpr int kMaxIterations = 60;
// The residual, relative to the height plus the background, that counts as solved.
constexpr double kTolerance = 1e-11;
// How far below 0, relative to its height, a wave may dip before the clamp of
// the lattice step counts as changing it: far below what any view shows.
constexpr double kClampMargin = 1e-6;

using Complex = std::complex<double>;

double softplus(double t) { return t > 0.0 ? t + std::log1p(std::exp(-t)) : std::log1p(std::exp(t)); }

int nextPowerOfTwo(double x) {
    int n = 1;
    while (n < x && n < (1 << 20)) n <<= 1;
    return n;
}

// Wavenumber of Fourier index m on a grid of n points over `length` sites;
// the Nyquist index gets 0 where a real result needs it (see spectral below).
double wavenumber(int m, int n, double length) {
    const int signed_m = m <= n / 2 ? m : m - n;
    return 2.0 * std::numbers::pi * double(signed_m) / length;
}

// Applies the Fourier multiplier of shift (u(z - shift)) and, with derive,
// the derivative after it. The Nyquist mode of an even grid keeps the real
// part of the multiplier, so real rows stay real.
std::vector<double> spectral(const std::vector<double>& row, double length, double shift, bool derive) {
    const int n = int(row.size());
    std::vector<Complex> f(row.begin(), row.end());
    Fft(f);
    for (int m = 0; m < n; ++m) {
        const double k = wavenumber(m, n, length);
        Complex factor = std::polar(1.0, -k * shift);
        if (derive) factor *= Complex(0.0, k);
        if (m == n / 2) factor = Complex(factor.real(), 0.0);
        f[std::size_t(m)] *= factor;
    }
    Fft(f, true);
    std::vector<double> out;
    out.reserve(std::size_t(n));
    for (const Complex& x : f) out.push_back(x.real());
    return out;
}

struct Grid {
    int points = kMaxGridPoints;
    int perSite = 1;
    double length() const { return double(points) / perSite; }
    double z(int j) const { return double(j - points / 2) / perSite; }
};

Grid gridFor(double kappa) {
    Grid g;
    const int length = std::clamp(nextPowerOfTwo(4.0 + 30.0 / std::max(kappa, 1e-6)), 16, kMaxGridPoints);
    g.perSite = std::clamp(nextPowerOfTwo(4.0 * kappa), 4, 128);
    while (length * g.perSite > kMaxGridPoints && g.perSite > 1) g.perSite /= 2;
    g.points = length * g.perSite;
    return g;
}

// Dense row-major LU with partial pivoting of an n x n matrix, then solves.
class DenseLu {
public:
    bool factor(std::vector<double> matrix, int n) {
        m_n = n;
        m_lu = std::move(matrix);
        m_pivot.assign(std::size_t(n), 0);
        for (int k = 0; k < n; ++k) {
            int best = k;
            double bestValue = std::abs(at(k, k));
            for (int i = k + 1; i < n; ++i) {
                if (std::abs(at(i, k)) > bestValue) {
                    best = i;
                    bestValue = std::abs(at(i, k));
                }
            }
            if (!(bestValue > 0.0) || !std::isfinite(bestValue)) return false;
            m_pivot[std::size_t(k)] = best;
            if (best != k)
                std::swap_ranges(m_lu.begin() + std::ptrdiff_t(k) * n,
                                 m_lu.begin() + std::ptrdiff_t(k + 1) * n,
                                 m_lu.begin() + std::ptrdiff_t(best) * n);
            const double pivot = at(k, k);
            const double* rowK = &m_lu[std::size_t(k) * std::size_t(n)];
            for (int i = k + 1; i < n; ++i) {
                double* rowI = &m_lu[std::size_t(i) * std::size_t(n)];
                const double l = rowI[k] / pivot;
                rowI[k] = l;
                if (l == 0.0) continue;
                for (int j = k + 1; j < n; ++j) rowI[j] -= l * rowK[j];
            }
        }
        return true;
    }

    void solve(std::vector<double>& x) const {
        const int n = m_n;
        for (int k = 0; k < n; ++k) std::swap(x[std::size_t(k)], x[std::size_t(m_pivot[std::size_t(k)])]);
        for (int i = 0; i < n; ++i) {
            double sum = x[std::size_t(i)];
            const double* row = &m_lu[std::size_t(i) * std::size_t(n)];
            for (int j = 0; j < i; ++j) sum -= row[j] * x[std::size_t(j)];
            x[std::size_t(i)] = sum;
        }
        for (int i = n - 1; i >= 0; --i) {
            double sum = x[std::size_t(i)];
            const double* row = &m_lu[std::size_t(i) * std::size_t(n)];
            for (int j = i + 1; j < n; ++j) sum -= row[j] * x[std::size_t(j)];
            x[std::size_t(i)] = sum / row[i];
        }
    }

private:
    double at(int i, int j) const { return m_lu[std::size_t(i) * std::size_t(m_n) + std::size_t(j)]; }
    int m_n = 0;
    std::vector<double> m_lu;
    std::vector<int> m_pivot;
};

// +1 when the waves move towards higher sites: the sign of the linear speed 2 s P(background).
int aheadSign(const WaveEquation& eq) { return eq.flowSign * eq.p(eq.background) >= 0.0 ? 1 : -1; }

struct Unknowns {
    std::vector<double> u;
    double speed = 0.0;
    double mu = 0.0;     // unfolding along psi, the bump
    double level = 0.0;  // unfolding along a bump at the seam
};

// Unknowns and equations beyond the grid's: speed, the two unfoldings; the
// peak's height, its place and the level ahead of it.
constexpr int kExtra = 3;

class Newton {
public:
    Newton(const WaveEquation& eq, double amplitude, Grid grid, std::vector<double> psi)
        : m_eq(eq), m_amplitude(amplitude), m_grid(grid), m_psi(std::move(psi)) {
        // The level is pinned a quarter of the grid ahead of the peak, on the
        // side the wave moves to: the level it runs into is the lattice's.
        m_ahead = grid.points / 2 + aheadSign(eq) * grid.points / 4;
        // The seam of the grid, as far from the wave as can be, takes up any
        // step between the levels behind and ahead: a smooth bump there.
        for (int j = 0; j < grid.points; ++j) {
            const double fromSeam = (grid.length() / 2.0 - std::abs(grid.z(j))) / (grid.length() / 16.0);
            m_seam.push_back(std::exp(-fromSeam * fromSeam));
        }
    }

    // Residual of every equation: the grid's N, then height and phase.
    std::vector<double> residual(const Unknowns& x) const {
        const int n = m_grid.points;
        const int m = m_grid.perSite;
        const std::vector<double> shifted = spectral(x.u, m_grid.length(), x.speed, false);
        std::vector<double> r(std::size_t(n) + kExtra);
        for (int j = 0; j < n; ++j) {
            const double left = x.u[std::size_t((j - m + n) % n)];
            const double right = x.u[std::size_t((j + m) % n)];
            const double uj = x.u[std::size_t(j)];
            r[std::size_t(j)] = shifted[std::size_t(j)] - uj - m_eq.flowSign * m_eq.p(uj) * (left - right) +
                                x.mu * m_psi[std::size_t(j)] + x.level * m_seam[std::size_t(j)];
        }
        r[std::size_t(n)] = x.u[std::size_t(n / 2)] - m_eq.background - m_amplitude;
        const std::vector<double> slope = spectral(x.u, m_grid.length(), 0.0, true);
        r[std::size_t(n + 1)] = slope[std::size_t(n / 2)];
        r[std::size_t(n + 2)] = x.u[std::size_t(m_ahead)] - m_eq.background;
        return r;
    }

    std::vector<double> jacobian(const Unknowns& x) const {
        const int n = m_grid.points;
        const int m = m_grid.perSite;
        const int size = n + kExtra;
        std::vector<double> unit(std::size_t(n), 0.0);
        unit[0] = 1.0;
        const std::vector<double> shiftColumn = spectral(unit, m_grid.length(), x.speed, false);
        const std::vector<double> slopeColumn = spectral(unit, m_grid.length(), 0.0, true);
        const std::vector<double> shiftedSlope = spectral(x.u, m_grid.length(), x.speed, true);
        std::vector<double> jac(std::size_t(size) * std::size_t(size), 0.0);
        auto cell = [&](int i, int j) -> double& {
            return jac[std::size_t(i) * std::size_t(size) + std::size_t(j)];
        };
        const double s = m_eq.flowSign;
        for (int j = 0; j < n; ++j) {
            for (int l = 0; l < n; ++l) cell(j, l) = shiftColumn[std::size_t((j - l + n) % n)];
            const int left = (j - m + n) % n;
            const int right = (j + m) % n;
            const double uj = x.u[std::size_t(j)];
            const double difference = x.u[std::size_t(left)] - x.u[std::size_t(right)];
            cell(j, j) += -1.0 - s * m_eq.slope(uj) * difference;
            cell(j, left) += -s * m_eq.p(uj);
            cell(j, right) += s * m_eq.p(uj);
            cell(j, n) = -shiftedSlope[std::size_t(j)];
            cell(j, n + 1) = m_psi[std::size_t(j)];
            cell(j, n + 2) = m_seam[std::size_t(j)];
        }
        cell(n, n / 2) = 1.0;
        for (int l = 0; l < n; ++l) cell(n + 1, l) = slopeColumn[std::size_t((n / 2 - l + n) % n)];
        cell(n + 2, m_ahead) = 1.0;
        return jac;
    }

    // Iterates from x; true when the residual fell below the tolerance.
    bool run(Unknowns& x, double& finalResidual) const {
        const int n = m_grid.points;
        const double scale = m_amplitude + std::abs(m_eq.background) + 1e-300;
        DenseLu lu;
        bool factored = false;
        std::vector<double> r = residual(x);
        double norm = maxAbs(r);
        double lastNorm = norm;
        for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
            if (!std::isfinite(norm)) break;
            if (norm <= kTolerance * scale) {
                finalResidual = maxAbs(std::span(r).first(std::size_t(n)));
                return true;
            }
            if (!factored || norm > 0.1 * lastNorm) {
                if (!lu.factor(jacobian(x), n + kExtra)) break;
                factored = true;
            }
            std::vector<double> step = r;
            lu.solve(step);
            // Damped: halve the step while it does not lower the residual.
            bool accepted = false;
            for (double damping = 1.0; damping > 1e-3; damping *= 0.5) {
                Unknowns trial = x;
                for (int j = 0; j < n; ++j) trial.u[std::size_t(j)] -= damping * step[std::size_t(j)];
                trial.speed -= damping * step[std::size_t(n)];
                trial.mu -= damping * step[std::size_t(n + 1)];
                trial.level -= damping * step[std::size_t(n + 2)];
                std::vector<double> trialResidual = residual(trial);
                const double trialNorm = maxAbs(trialResidual);
                if (trialNorm < norm) {
                    x = std::move(trial);
                    r = std::move(trialResidual);
                    lastNorm = norm;
                    norm = trialNorm;
                    accepted = true;
                    break;
                }
            }
            if (!accepted) {
                // A chord step that fails gets a fresh factorisation first.
                if (lastNorm == -1.0) break;
                lastNorm = -1.0;
                factored = false;
                continue;
            }
        }
        finalResidual = maxAbs(std::span(r).first(std::size_t(n)));
        return false;
    }

    static double maxAbs(std::span<const double> row) {
        double most = 0.0;
        for (const double x : row) most = std::max(most, std::abs(x));
        return std::isfinite(most) ? most : INFINITY;
    }

private:
    WaveEquation m_eq;
    double m_amplitude;
    Grid m_grid;
    std::vector<double> m_psi;
    int m_ahead = 0;             // the grid point whose level is the background
    std::vector<double> m_seam;  // where a step of level is taken up
};

std::string number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// The empty string when the equation and height allow a wave, else why not.
std::string refusal(const WaveEquation& eq, double amplitude) {
    if (!std::isfinite(amplitude) || !(amplitude > 0.0))
        return "amplitude must be a positive finite number, not " + number(amplitude) + ".";
    if (!std::isfinite(eq.a) || !std::isfinite(eq.b) || !std::isfinite(eq.c))
        return "the coefficients a, b and c must be finite.";
    if (eq.flowSign != 1 && eq.flowSign != -1) return "flow_sign must be +1 or -1.";
    if (!std::isfinite(eq.background)) return "background must be finite.";
    const double p0 = eq.p(eq.background);
    const double p1 = eq.slope(eq.background);
    if (!(p0 * p1 > 0.0))
        return "the equation has no solitary wave of elevation on this background: P(background) = " +
               number(p0) + " and P'(background) = " + number(p1) + " must be nonzero and of one sign.";
    return {};
}

// Three-site window excess at the peak for every phase of the grid, averaged.
double windowAmplitude(const std::vector<double>& u, int perSite, double background) {
    const int n = int(u.size());
    double total = 0.0;
    for (int phase = 0; phase < perSite; ++phase) {
        int top = phase;
        for (int j = phase; j < n; j += perSite)
            if (u[std::size_t(j)] > u[std::size_t(top)]) top = j;
        const double window = u[std::size_t((top - perSite + n) % n)] + u[std::size_t(top)] +
                              u[std::size_t((top + perSite) % n)];
        total += window - 3.0 * background;
    }
    return total / perSite;
}

// The level step the wave leaves behind it: the level a quarter of the grid
// behind the peak less the level as far ahead of it (the background).
double shelf(const WaveEquation& eq, const Grid& grid, const std::vector<double>& u) {
    const int behind = grid.points / 2 - aheadSign(eq) * grid.points / 4;
    return std::abs(u[std::size_t(behind)] - eq.background);
}

SolitaryWave finish(const WaveEquation& eq, double amplitude, Grid grid, const Unknowns& x, double residual) {
    SolitaryWave w;
    w.equation = eq;
    w.amplitude = amplitude;
    w.speed = x.speed;
    w.pointsPerSite = grid.perSite;
    w.values = x.u;
    w.residual = residual;
    w.unfolding = std::max(std::abs(x.mu), std::abs(x.level));
    w.tail = std::max(shelf(eq, grid, x.u), w.unfolding);
    w.windowAmplitude = windowAmplitude(x.u, grid.perSite, eq.background);
    return w;
}

}  // namespace

double OdeSolitonProfile(double z0, double kappa, double x) {
    auto logT = [&](double m) { return softplus(2.0 * kappa * (m - x)); };
    return z0 * std::exp(logT(-1.0) + logT(2.0) - logT(0.0) - logT(1.0));
}

double OdeSolitonKappa(double z0, double height) {
    // The peak z0 cosh^2(3k/2) / cosh^2(k/2) grows from z0 without bound;
    // its logarithm is solved by bisection, safe from overflow.
    const double target = std::log1p(height / z0);
    auto logPeak = [](double k) {
        auto logCosh = [](double t) { return t + std::log1p(std::exp(-2.0 * t)) - std::log(2.0); };
        return 2.0 * (logCosh(1.5 * k) - logCosh(0.5 * k));
    };
    double low = 0.0;
    double high = 1.0;
    while (logPeak(high) < target && high < 1e6) high *= 2.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (logPeak(mid) < target ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

WaveEquation WaveEquationOf(const ModelState& state, double background) {
    WaveEquation eq;
    eq.a = state.dropA ? 0.0 : state.coefA;
    eq.b = state.dropB ? 0.0 : linearCoefficientUsed(state);
    eq.c = state.dropC ? 0.0 : constantCoefficientUsed(state);
    eq.flowSign = state.flowSign;
    eq.background = background;
    eq.clampAtZero = !state.allowNegative;
    return eq;
}

double SolitaryWave::at(double z) const {
    const int n = int(values.size());
    if (n == 0) return equation.background;
    const double length = gridLength();
    if (std::abs(z) >= length / 2.0) return equation.background;
    // Trigonometric interpolation: the grid's Fourier series at z.
    std::vector<Complex> f(values.begin(), values.end());
    Fft(f);
    const double offset = z + length / 2.0;  // from grid point 0
    double sum = 0.0;
    for (int m = 0; m < n; ++m) {
        const double k = wavenumber(m, n, length);
        const Complex term = f[std::size_t(m)] * std::polar(1.0, k * offset);
        sum += m == n / 2 ? f[std::size_t(m)].real() * std::cos(k * offset) : term.real();
    }
    return sum / n;
}

std::vector<double> SolitaryWave::sites(int points, double center) const {
    std::vector<double> out;
    if (points <= 0) return out;
    out.reserve(std::size_t(points));
    const int n = int(values.size());
    // Every site lies the same fraction of a site off the grid: shift the
    // grid once by that fraction, then read whole sites.
    const double fraction = -center - std::floor(-center);
    const std::vector<double> moved = spectral(values, gridLength(), -fraction, false);
    for (int site = 0; site < points; ++site) {
        double distance = std::remainder(double(site) - center, double(points));
        const long whole = std::lround(distance - fraction);
        const long index = whole * pointsPerSite + n / 2;
        out.push_back(index >= 0 && index < n ? moved[std::size_t(index)] : equation.background);
    }
    return out;
}

WaveSolve SolveSolitaryWave(const WaveEquation& eq, double amplitude, const SolitaryWave* start) {
    WaveSolve result;
    result.error = refusal(eq, amplitude);
    if (!result.error.empty()) return result;
    const double p0 = eq.p(eq.background);
    const double p1 = eq.slope(eq.background);
    const double z0 = p0 / p1;
    const double kappa = OdeSolitonKappa(z0, amplitude);
    Grid grid = gridFor(kappa);
    Unknowns x;
    std::vector<double> guess;
    guess.reserve(std::size_t(grid.points));
    for (int j = 0; j < grid.points; ++j)
        guess.push_back(eq.background - z0 + OdeSolitonProfile(z0, kappa, grid.z(j) + 0.5));
    std::vector<double> psi(guess.size());
    for (std::size_t j = 0; j < guess.size(); ++j) psi[j] = (guess[j] - eq.background) / amplitude;
    if (start && start->values.size() == std::size_t(grid.points) && start->pointsPerSite == grid.perSite &&
        start->equation.background == eq.background) {
        // Continuation: the last wave scaled to the new height.
        x.u = start->values;
        const double scale = amplitude / start->amplitude;
        for (double& y : x.u) y = eq.background + (y - eq.background) * scale;
        x.speed = start->speed;
    } else {
        x.u = guess;
        x.speed = eq.flowSign * p0 * std::sinh(2.0 * kappa) / kappa;
    }
    double residual = 0.0;
    const Newton newton(eq, amplitude, grid, psi);
    if (!newton.run(x, residual)) {
        result.error = "Newton's method found no solitary wave of amplitude " + number(amplitude) +
                       " (residual " + number(residual) + ").";
        return result;
    }
    result.found = true;
    result.wave = finish(eq, amplitude, grid, x, residual);
    return result;
}

const char* describe(FamilyEnd end) {
    switch (end) {
        case FamilyEnd::Complete:
            return "every amplitude has its wave";
        case FamilyEnd::Fold:
            return "the family folds: the speed stops growing with the amplitude";
        case FamilyEnd::NoConvergence:
            return "Newton's method found no wave";
        case FamilyEnd::ClampActive:
            return "the wave dips below 0, where the step clamps";
        case FamilyEnd::Refused:
            return "no solitary wave for these arguments";
        case FamilyEnd::Cancelled:
            return "cancelled";
    }
    return "";
}

WaveFamily SolitaryWaveFamily(const WaveEquation& eq, std::span<const double> amplitudes,
                              const std::atomic<bool>* cancel) {
    WaveFamily family;
    family.waves.reserve(amplitudes.size());  // `last` points into it
    const SolitaryWave* last = nullptr;
    for (const double amplitude : amplitudes) {
        if (cancel && cancel->load()) {
            family.end = FamilyEnd::Cancelled;
            family.reason = describe(FamilyEnd::Cancelled);
            return family;
        }
        const std::string refused = refusal(eq, amplitude);
        if (!refused.empty()) {
            family.end = FamilyEnd::Refused;
            family.reason = refused;
            return family;
        }
        // The ODE soliton is the better start where it holds: on a level near
        // 0 the far field of a rescaled wave sits on another tiny level, and
        // Newton's method follows it to a wave of that level instead.
        WaveSolve solve = SolveSolitaryWave(eq, amplitude);
        if (!solve.found && last) solve = SolveSolitaryWave(eq, amplitude, last);
        auto stop = [&](FamilyEnd end) {
            family.end = end;
            family.reason = std::string(describe(end)) + " at amplitude " + number(amplitude) + ".";
        };
        if (!solve.found) {
            stop(FamilyEnd::NoConvergence);
            return family;
        }
        const SolitaryWave& wave = solve.wave;
        if (eq.clampAtZero &&
            *std::min_element(wave.values.begin(), wave.values.end()) < -kClampMargin * amplitude) {
            stop(FamilyEnd::ClampActive);
            return family;
        }
        if (last && (wave.speed - last->speed) * (amplitude - last->amplitude) * eq.flowSign *
                            eq.slope(eq.background) <=
                        0.0) {
            stop(FamilyEnd::Fold);
            return family;
        }
        family.waves.push_back(std::move(solve.wave));
        last = &family.waves.back();
    }
    return family;
}

}  // namespace lattirune
