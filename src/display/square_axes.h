#pragma once

#include <array>
#include <string>
#include <vector>

// The numbers around the drawing square: the site axis under it and the
// height ruler beside it. Plain C++, so what they read can be checked
// without a window.
namespace lattirune {

// The site axis marks the square's left edge, its thirds and its right edge
// (a 300-pixel square: x = 0, 100, 200, 300). The four labels under it stand
// a few pixels left of their marks, so that their texts centre on them.
inline constexpr int kSiteMarkCount = 4;

// The pixel column of site mark k (0 ... 3) of a square extent pixels wide.
int siteMarkPixel(int mark, int extent);

// The lattice coordinate at pixel column x: site i owns the columns
// i * pitch ... (i + 1) * pitch (its stick stands 5 pixels into them), so the
// coordinate is x * N / extent, in whole sites rounded down. The right edge
// reads N, the site after the last, which on the ring is site 0 again.
int siteAtPixel(int x, int extent, int pointCount);

// One mark of the height ruler: pixel rows below the square's top edge.
struct RulerMark {
    int pixel = 0;
    bool numbered = false;  // a longer tick with its value beside it
    std::string text;       // the value, for numbered marks
};

// Marks for a ruler of length pixels beside sticks drawn at pixelsPerUnit
// ("A*=") above the level baseline: a stick of height y ends at row
// (y - baseline) * pixelsPerUnit. Ticks stand at the multiples of 1, 2, 2.5
// or 5 times a power of ten that lie at least 25 pixels apart; every second
// one (the even multiples) is numbered with the digits its step needs. At
// the default 100 pixels per unit that is a tick every 0.25 and the numbers
// 0.0, 0.5, ... 2.5. A scale of 0 or less, or a level that is not a number,
// gives no marks: no height can be read then.
std::vector<RulerMark> heightRuler(int pixelsPerUnit, double baseline, int length);

}  // namespace lattirune
