/*
 * Supplies the colour tables of the diagram and the arithmetic that places values on a scale.
 * scaleFraction turns a value into a position from 0 to 1, and scaleValue goes back from a
 * position to a value, so a change to one formula must be matched in the other. quantile picks a
 * ranked value out of a set of samples. Apart from the tables, which are built once and then kept,
 * the functions share no state.
 */
#include "display/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/spacetime_record.h"

namespace lattirune {

namespace {

// A table from colour stops spread evenly over the scale, mixed linearly.
template <std::size_t N>
HeatTable interpolated(const std::array<std::array<int, 3>, N>& stops) {
    HeatTable out{};
    for (int i = 0; i < 256; ++i) {
        const double at = i / 255.0 * double(N - 1);
        // The cap at N - 2 keeps k + 1 inside stops at the last entry: with five stops, i = 255
        // gives at = 4, k = 3 and w = 1, which is exactly the last stop.
        const auto k = std::min<std::size_t>(static_cast<std::size_t>(at), N - 2);
        const double w = at - double(k);
        int rgb[3];
        for (int c = 0; c < 3; ++c) {
            const double v = (1.0 - w) * stops[k][std::size_t(c)] + w * stops[k + 1][std::size_t(c)];
            rgb[c] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
        }
        out[std::size_t(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    return out;
}

// The order must match the enumerators of ColourMap, since the lookups below convert between index
// and enumerator by position.
constexpr std::string_view kNames[] = {"viridis", "print", "grey", "diverging"};

}  // namespace

const HeatTable& colourTable(ColourMap map) {
    // Light yellow to dark red: the lightness falls steadily, so the most
    // is the darkest on paper and the scale reads in grey too.
    static const HeatTable print =
        interpolated<5>({{{255, 255, 229}, {254, 217, 118}, {253, 141, 60}, {227, 26, 28}, {103, 0, 13}}});
    static const HeatTable grey = interpolated<2>({{{0, 0, 0}, {255, 255, 255}}});
    // Blue, white, red of equal lightness on either side of white.
    static const HeatTable diverging =
        interpolated<5>({{{33, 102, 172}, {146, 197, 222}, {247, 247, 247}, {244, 165, 130}, {178, 24, 43}}});
    switch (map) {
        case ColourMap::Viridis:
            return heatTable();
        case ColourMap::Print:
            return print;
        case ColourMap::Grey:
            return grey;
        case ColourMap::Diverging:
            return diverging;
    }
    return heatTable();
}

std::string_view colourMapName(ColourMap map) { return kNames[std::size_t(map)]; }

// The match is exact, case included. "gray" is accepted as a second spelling, but colourMapName
// still returns "grey".
std::optional<ColourMap> colourMapNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return ColourMap(i);
    }
    if (name == "gray") return ColourMap::Grey;
    return std::nullopt;
}

double scaleFraction(const ScaleShape& s, double value) {
    if (std::isnan(value)) return 0.0;
    double f = 0.0;
    if (s.diverging) {
        // The farther end sets the distance for both sides. With low 0, high 10 and centre 2, half
        // is 8, so 10 lies at 1 and 0 at 0.5 - 2/16 = 0.375.
        const double half = std::max(s.high - s.centre, s.centre - s.low);
        // Without any extent, every value other than NaN gets the middle colour, and the divisions
        // below are avoided.
        if (!(half > 0.0)) return 0.5;
        const double d = value - s.centre;
        if (s.logarithmic) {
            const double e = half / 1000.0;
            // log1p keeps this finite at the centre, where d is 0. With half = 1000, e is 1 and a
            // distance of 9 gives g of about 1/3, so f is about 0.67 above the centre and 0.33
            // below it.
            const double g = std::log1p(std::abs(d) / e) / std::log1p(half / e);
            f = 0.5 + 0.5 * std::copysign(std::min(g, 1.0), d);
        } else {
            f = 0.5 + d / (2.0 * half);
        }
    } else if (s.logarithmic) {
        if (!(s.high > 0.0)) return 0.0;
        // With low 0 and high 100 the scale starts at 0.01, and the value 1 lies at log(100) /
        // log(10000) = 0.5.
        const double start = s.low > 0.0 ? s.low : s.high * std::pow(10.0, -kLogDecades);
        if (!(value > start)) return 0.0;
        f = std::log(value / start) / std::log(s.high / start);
    } else {
        f = (value - s.low) / (s.high - s.low);
    }
    // Written as a negated comparison so that NaN, such as 0/0 when low, high and value are equal,
    // also ends at 0.
    if (!(f > 0.0)) return 0.0;
    return std::min(f, 1.0);
}

// The fraction is not clamped here. On the scale with low 0, high 10 and centre 2, 0.375 gives g =
// -0.25 and so 2 - 0.25 * 8 = 0.
double scaleValue(const ScaleShape& s, double fraction) {
    if (s.diverging) {
        const double half = std::max(s.high - s.centre, s.centre - s.low);
        const double g = 2.0 * (fraction - 0.5);
        if (s.logarithmic) {
            const double e = half / 1000.0;
            // expm1 undoes the log1p of scaleFraction, and copysign puts the distance back on its
            // side of the centre.
            return s.centre + std::copysign(e * std::expm1(std::abs(g) * std::log1p(half / e)), g);
        }
        return s.centre + g * half;
    }
    if (s.logarithmic) {
        const double start = s.low > 0.0 ? s.low : s.high * std::pow(10.0, -kLogDecades);
        return start * std::pow(s.high / start, fraction);
    }
    return s.low + fraction * (s.high - s.low);
}

double quantile(std::span<double> values, double q) {
    // The finite values are packed at the front. What lies from end onwards is unspecified
    // afterwards, so only the first n entries may be read.
    auto end = std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); });
    const auto n = static_cast<std::size_t>(end - values.begin());
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    // Nearest rank: the smallest value with at least q of them at or below it;
    // q * n a hair above a whole number (1 - 0.99) is that number.
    const auto rank =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(q * double(n) - 1e-9)), 1, n);
    // Ranks count from 1: for q = 0.5 and five values the rank is ceil(2.5) = 3, at index 2. For q
    // = 0 the clamp gives rank 1, the smallest value.
    auto at = values.begin() + std::ptrdiff_t(rank - 1);
    // Puts just the wanted value in its sorted place, which is cheaper than a full sort.
    std::nth_element(values.begin(), at, end);
    return *at;
}

}  // namespace lattirune
