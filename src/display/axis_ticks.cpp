#include "display/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace lattirune {

namespace {

// Labels in fixed notation between these magnitudes, in powers of ten
// beyond them.
constexpr double kLargestFixed = 1e7;
constexpr double kSmallestFixed = 1e-4;

// Decimal places that show every multiple of the step.
int decimals(const NiceStep& step) { return std::max(0, -step.exponent + (step.mantissa == 2.5 ? 1 : 0)); }

std::string format(const char* pattern, int digits, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, digits, value);
    return buffer;
}

std::vector<std::string> labelsFor(const std::vector<double>& values, const NiceStep& step) {
    double largest = 0.0;
    for (const double v : values) largest = std::max(largest, std::abs(v));
    std::vector<std::string> labels;
    const bool scientific = largest >= kLargestFixed || (largest < kSmallestFixed && largest > 0.0);
    for (const double v : values) {
        // Sums of steps leave rounding dust around zero: no "-0.0".
        const double shown = std::abs(v) < step.value() * 1e-6 ? 0.0 : v;
        if (scientific) {
            // The digits of the largest tick down to those of the step.
            const int magnitude = int(std::floor(std::log10(largest)));
            const int digits = std::max(0, magnitude - step.exponent + (step.mantissa == 2.5 ? 1 : 0));
            labels.push_back(format("%.*e", digits, shown));
        } else {
            labels.push_back(format("%.*f", decimals(step), shown));
        }
    }
    return labels;
}

}  // namespace

AxisTicks niceTicks(double lo, double hi, int maxTicks, bool wholeNumbers) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0.0;
        hi = 1.0;
    }
    if (hi < lo) std::swap(lo, hi);
    maxTicks = std::max(maxTicks, 2);

    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    if (hi - lo <= magnitude * 1e-12) {
        const double centre = (lo + hi) / 2;
        double half =
            centre == 0.0 ? 1.0 : std::pow(10.0, std::floor(std::log10(std::abs(centre)))) / 10.0 * 5.0;
        if (wholeNumbers) half = std::max(half, 1.0);
        lo = centre - half;
        hi = centre + half;
    }

    // The smallest nice step that needs no more than maxTicks marks.
    const double raw = (hi - lo) / (maxTicks - 1);
    NiceStep step{1.0, int(std::floor(std::log10(raw)))};
    // A tick within a millionth of a step of an end is on it: the quotients
    // carry the rounding of the division.
    constexpr double kSlack = 1e-6;
    const auto marks = [&](const NiceStep& s) {
        return std::ceil(hi / s.value() - kSlack) - std::floor(lo / s.value() + kSlack) + 1;
    };
    for (int attempt = 0;; ++attempt) {
        bool found = false;
        for (const double m : kNiceMantissas) {
            const NiceStep candidate{m, step.exponent};
            if (candidate.value() >= raw * (1 - kSlack) && marks(candidate) <= maxTicks) {
                step = candidate;
                found = true;
                break;
            }
        }
        if (found || attempt > 4) break;
        step = NiceStep{1.0, step.exponent + 1};
        if (marks(step) <= maxTicks) break;
    }
    if (wholeNumbers && step.value() < 1.0) step = NiceStep{1.0, 0};
    if (wholeNumbers && step.mantissa == 2.5 && step.exponent == 0) step = NiceStep{5.0, 0};

    const double size = step.value();
    const double firstIndex = std::floor(lo / size + kSlack);
    const double lastIndex = std::ceil(hi / size - kSlack);
    AxisTicks ticks;
    ticks.step = size;
    for (double i = firstIndex; i <= lastIndex; ++i) ticks.values.push_back(i * size);
    if (ticks.values.size() < 2) ticks.values.push_back((lastIndex + 1) * size);
    ticks.labels = labelsFor(ticks.values, step);
    return ticks;
}

}  // namespace lattirune
