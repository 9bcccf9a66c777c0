#pragma once

namespace lattirune {

struct ModelState;

// The small-amplitude (continuum) law of a lattice pulse's speed over its
// amplitude, from the equation the lattice steps:
//
//   y_n <- y_n + s (a y_n^2 + b y_n + c) (y_{n-1} - y_{n+1})
//
// each lattice step. For a pulse many sites wide, y_{n-1} - y_{n+1} is
// -(2 y_x + y_xxx / 3) and one step is dt = 1, so about a background y0 the
// excess u obeys the Gardner equation
//
//   u_t + 2 s f(y0) u_x + 2 s f'(y0) u u_x + 2 s a u^2 u_x + (s f(y0) / 3) u_xxx = 0,
//
// f(y) = a y^2 + b y + c. Its solitary wave of peak height H moves at
//
//   V = 2 s f(y0) + (2 s f'(y0)) H / 3 + (2 s a) H^2 / 6
//
// (the travelling wave integrated twice, read at its peak where u' = 0).
// A wide pulse puts about 3 H into the tracker's three-site window, so the
// law over the tracker's amplitude A is that with H = A / 3. It holds for
// pulses much wider than a site: for KdV-type pulses (f'(y0) != 0) while
// A / 3 is well below 2 f(y0) / f'(y0). A term switched off counts as 0,
// in the small-c form b = 1/n and c = exp(-k).
struct ContinuumSpeed {
    double flow = 1.0;        // s
    double level = 0.0;       // f(y0)
    double slope = 0.0;       // f'(y0) = 2 a y0 + b
    double quadratic = 0.0;   // a
    double background = 0.0;  // y0

    // Sites per lattice step at the tracker's amplitude (window excess).
    double at(double amplitude) const;
};

ContinuumSpeed ContinuumSpeedOf(const ModelState& state, double background);

}  // namespace lattirune
