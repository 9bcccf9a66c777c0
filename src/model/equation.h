#pragma once

#include <optional>

namespace lattirune {

struct ModelState;

// Below this magnitude the discriminant counts as exactly zero, so that a
// coefficient solved for D = 0 reads "0" despite the rounding of the solve.
inline constexpr double kDiscriminantSnap = 0.001;

// D = b*b - 4ac, formed in extended precision as (b*b) - ((4*a)*c) and
// stored as a double; any D below kDiscriminantSnap in magnitude, or NaN,
// becomes exactly 0.
double discriminant(double a, double b, double c);

// The snap alone: 0 for |d| < kDiscriminantSnap or NaN, d otherwise.
double snapDiscriminant(double d);

// Solutions of b*b - 4ac = 0 for one coefficient, the other two fixed. Each
// is empty when the formula has no finite real value (division by zero,
// the root of a negative number, or a result beyond the range of a double);
// the caller then keeps the coefficient it had.

// a = b*b / (4c).
std::optional<double> solveForA(double b, double c);
// The a that zeroes the discriminant of the small-c equation, where
// b = 1/n and c = exp(-k): (1/n)*(1/n) / (4*exp(-k)).
std::optional<double> solveForASmallC(int n, int k);
// b = -sqrt(4*c*a), the negative root.
std::optional<double> solveForB(double a, double c);
// c = b*b / (4a).
std::optional<double> solveForC(double a, double b);

// The solve the a row's "D=0" makes in the model's present mode.
std::optional<double> solveForA(const ModelState& model);

}  // namespace lattirune
