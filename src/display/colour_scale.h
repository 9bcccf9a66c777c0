#pragma once

#include <QRgb>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace lattirune {

using HeatTable = std::array<QRgb, 256>;

// The colour maps of the space-time diagram.
enum class ColourMap {
    Viridis,    // dark blue to yellow, perceptually uniform: the diagram's own
    Print,      // white through orange to dark red: dark ink on light paper
    Grey,       // black to white
    Diverging,  // blue below the background, white at it, red above
};
// How the values at the two ends of the scale are chosen.
enum class ColourRange {
    Automatic,   // 0 (or below) to a nice number above the largest value, only growing
    Fixed,       // from and to as given
    Percentile,  // the percentile'th largest and smallest values of the newest rows
};

struct ColourSettings {
    ColourMap map = ColourMap::Viridis;
    ColourRange range = ColourRange::Automatic;
    double from = 0.0;         // Fixed: the value at the bottom of the scale
    double to = 1.0;           // Fixed: the value at the top, > from
    double percentile = 99.0;  // Percentile: in (50, 100]; the scale runs from 100 - p to p
    bool logarithmic = false;  // a logarithmic scale (on the distance from the background when diverging)

    // As the diagram always looked: the map, range and scale of before.
    bool isDefault() const {
        return map == ColourMap::Viridis && range == ColourRange::Automatic && !logarithmic;
    }
    bool operator==(const ColourSettings&) const = default;
};

// The 256 colours of a map, the first the bottom of the scale.
const HeatTable& colourTable(ColourMap map);

// The names of the maps as the batch program and the window spell them.
std::string_view colourMapName(ColourMap map);
std::optional<ColourMap> colourMapNamed(std::string_view name);

// Where a value lies on a scale from low to high (low < high), 0 ... 1
// (outside it: clamped; not a number: 0). A logarithmic scale starts at
// low, or at high / kLogDecades decades when low is 0 or less, and places
// values at or below that start at 0. A diverging scale puts centre at 0.5
// and low and high equally far from it (the farther of the two sets the
// distance); its logarithmic form grows with log(1 + |v - centre| / e), e
// a thousandth of that distance.
struct ScaleShape {
    double low = 0.0;
    double high = 1.0;
    bool logarithmic = false;
    bool diverging = false;
    double centre = 0.0;
};
inline constexpr double kLogDecades = 4.0;
double scaleFraction(const ScaleShape& shape, double value);
// The value at a fraction of the scale: the inverse of scaleFraction inside it.
double scaleValue(const ScaleShape& shape, double fraction);

// The value below which a share q (0 ... 1) of the finite values lie, by
// the nearest rank; NaN when there is none. values is reordered.
double quantile(std::span<double> values, double q);

}  // namespace lattirune
