#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace lattirune {

// A "nice" step between marks: 1, 2, 2.5 or 5 times a power of ten.
inline constexpr std::array<double, 4> kNiceMantissas = {1.0, 2.0, 2.5, 5.0};
struct NiceStep {
    double mantissa = 1.0;  // one of kNiceMantissas
    int exponent = 0;
    double value() const { return mantissa * std::pow(10.0, exponent); }
};

// Tick marks for a chart axis at "nice" places: multiples of 1, 2, 2.5 or 5
// times a power of ten, labelled with just enough digits to tell neighbours
// apart. Plain C++, so the choice can be checked without a chart.
struct AxisTicks {
    std::vector<double> values;       // from the first tick to the last, ascending
    std::vector<std::string> labels;  // one per value, all different
    double step = 1.0;

    double first() const { return values.front(); }
    double last() const { return values.back(); }
};

// Ticks that cover lo ... hi with at most maxTicks marks (at least 2 marks
// and 3 for maxTicks >= 3). A range that is one value up to the last bits
// of a double gets a range around it (half its order of magnitude on either
// side: 7.43 is shown on 6.5 ... 8), so a constant line sits inside its axis
// instead of on a scale of rounding errors. wholeNumbers keeps the step at 1 or more.
// Non-finite ends are taken as 0 ... 1.
AxisTicks niceTicks(double lo, double hi, int maxTicks, bool wholeNumbers = false);

}  // namespace lattirune
