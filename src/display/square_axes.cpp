#include "display/square_axes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "display/axis_ticks.h"

namespace lattirune {

namespace {

// Ticks closer than this would run the numbers into one another.
constexpr double kRulerSpacing = 25.0;
// More marks than a ruler of any length here can hold: a guard, not a rule.
constexpr int kMostRulerMarks = 200;

// The smallest nice step at least kRulerSpacing pixels long.
NiceStep rulerStep(int pixelsPerUnit) {
    const double raw = kRulerSpacing / pixelsPerUnit;
    NiceStep step{1.0, int(std::floor(std::log10(raw)))};
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const double mantissa : kNiceMantissas) {
            const NiceStep candidate{mantissa, step.exponent};
            // The slack absorbs the rounding of the logarithm and the power.
            if (candidate.value() * pixelsPerUnit >= kRulerSpacing * (1 - 1e-9)) return candidate;
        }
        step = NiceStep{1.0, step.exponent + 1};
    }
    return step;
}

// Decimal places that show every even multiple of step.
int numberDecimals(const NiceStep& step) {
    // Twice 1, 2, 2.5 and 5 is 2, 4, 5 and 10: only 10 moves a power up.
    const int exponent = step.exponent + (step.mantissa == 5.0 ? 1 : 0);
    return exponent < 0 ? -exponent : 0;
}

}  // namespace

int siteMarkPixel(int mark, int extent) { return int(std::int64_t(mark) * extent / (kSiteMarkCount - 1)); }

int siteAtPixel(int x, int extent, int pointCount) {
    if (extent <= 0) return 0;
    const std::int64_t scaled = std::int64_t(x) * pointCount;
    // Rounded down, also to the left of the square.
    std::int64_t site = scaled / extent;
    if (scaled % extent != 0 && scaled < 0) --site;
    return int(site);
}

std::vector<RulerMark> heightRuler(int pixelsPerUnit, double baseline, int length) {
    std::vector<RulerMark> marks;
    if (pixelsPerUnit <= 0 || !std::isfinite(baseline) || length < 0) return marks;
    const NiceStep step = rulerStep(pixelsPerUnit);
    const double size = step.value();
    // The first multiple of the step at or below the top edge's level.
    const double first = std::ceil(baseline / size - 1e-9);
    if (std::abs(first) > 1e12) return marks;  // a level whose multiples a double cannot count
    const int decimals = numberDecimals(step);
    for (std::int64_t j = std::int64_t(first); marks.size() < std::size_t(kMostRulerMarks); ++j) {
        const double value = double(j) * size;
        const double pixel = std::round((value - baseline) * pixelsPerUnit);
        if (pixel > length) break;
        RulerMark mark;
        mark.pixel = int(pixel);
        mark.numbered = j % 2 == 0;
        if (mark.numbered) {
            char buffer[48];
            // j == 0 is written as 0: no "-0.0".
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, j == 0 ? 0.0 : value);
            mark.text = buffer;
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

}  // namespace lattirune
