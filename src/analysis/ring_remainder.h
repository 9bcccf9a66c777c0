#pragma once

#include <cmath>

namespace lattirune {

// std::fmod(x, n) for a whole number n > 0, without the library call where
// the answer can be had exactly by a subtraction: within one lap x itself,
// and below 2^52 x minus the whole laps. Unwrapped positions on a ring are
// reduced like this many times a tick, and the tracker's results must not
// move by a bit, so the answer is fmod's in every case, the sign of a zero
// included.
inline double RingRemainder(double x, double n) {
    const double size = std::abs(x);
    if (size < n) return x;
    if (!(size < 0x1p52)) return std::fmod(x, n);  // NaN, infinities and the far range
    // Below 2^52 a position's last bit is at most a half, so x and any whole
    // number of laps under it share a grid: their difference, smaller than
    // both, is exact. At that spacing the rounded quotient cannot reach the
    // next whole lap; should it ever, the lap given back is exact as well.
    const double laps = std::trunc(x / n);
    double r = x - laps * n;
    if (x > 0.0 && r < 0.0)
        r += n;
    else if (x < 0.0 && r > 0.0)
        r -= n;
    return r == 0.0 ? std::copysign(0.0, x) : r;
}

// The same for a caller that reduces many values by one n: the laps come from
// a multiplication by inverse (1 / n) instead of a division. They may then be
// one off, and are put right, so that the answer is still fmod's to the bit:
// below 2^52, x less any whole number of laps no larger than x is exact.
inline double RingRemainder(double x, double n, double inverse) {
    const double size = std::abs(x);
    if (size < n) return x;
    if (!(size < 0x1p52)) return std::fmod(x, n);
    double r = x - std::trunc(x * inverse) * n;
    if (x > 0.0) {
        while (r >= n) r -= n;
        while (r < 0.0) r += n;
    } else {
        while (r <= -n) r += n;
        while (r > 0.0) r -= n;
    }
    return r == 0.0 ? std::copysign(0.0, x) : r;
}

}  // namespace lattirune
