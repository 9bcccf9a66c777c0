#include "model/equation.h"

#include <cmath>

#include "model/model_state.h"

namespace lattirune {

namespace {

// Every expression here is formed in long double, the wide format the
// laboratory's arithmetic always used, and only the result is rounded to a
// double.
std::optional<double> finiteOrNothing(long double value) {
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored)) return std::nullopt;
    return stored;
}

}  // namespace

double snapDiscriminant(double d) {
    if (std::isnan(d) || std::fabs(d) < kDiscriminantSnap) return 0.0;
    return d;
}

double discriminant(double a, double b, double c) {
    const long double bl = b;
    const long double d = (bl * bl) - ((4.0L * a) * c);
    return snapDiscriminant(static_cast<double>(d));
}

std::optional<double> solveForA(double b, double c) {
    const long double denominator = 4.0L * c;
    if (denominator == 0.0L) return std::nullopt;
    const long double bl = b;
    return finiteOrNothing((bl * bl) / denominator);
}

std::optional<double> solveForASmallC(int n, int k) {
    if (n == 0) return std::nullopt;
    // For a large k, exp(-k) underflows even the wide format.
    const long double denominator = 4.0L * std::exp(-static_cast<long double>(k));
    if (denominator == 0.0L) return std::nullopt;
    // (1/n)*(1/n) rather than 1/(n*n): the square of the b the small-c
    // equation actually uses, with its rounding.
    const long double reciprocal = 1.0L / n;
    return finiteOrNothing((reciprocal * reciprocal) / denominator);
}

std::optional<double> solveForB(double a, double c) {
    const long double radicand = (4.0L * c) * a;
    if (radicand < 0.0L || std::isnan(radicand)) return std::nullopt;
    return finiteOrNothing(-std::sqrt(radicand));
}

std::optional<double> solveForC(double a, double b) {
    const long double denominator = 4.0L * a;
    if (denominator == 0.0L) return std::nullopt;
    const long double bl = b;
    return finiteOrNothing((bl * bl) / denominator);
}

std::optional<double> solveForA(const ModelState& model) {
    if (model.smallCMode) return solveForASmallC(model.nDivisor, model.kExponent);
    return solveForA(model.coefB, model.coefC);
}

}  // namespace lattirune
