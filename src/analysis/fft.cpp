#include "analysis/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace lattirune {

bool IsPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

void Fft(std::vector<std::complex<double>>& row, bool inverse) {
    const std::size_t n = row.size();
    if (!IsPowerOfTwo(n)) return;
    // Bit-reversed order first, so that every pass combines neighbours.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(row[i], row[j]);
    }
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2;
        // Twiddles from one exact angle each rather than by repeated
        // multiplication, whose rounding would grow along the row.
        for (std::size_t k = 0; k < half; ++k) {
            const double angle = sign * 2.0 * std::numbers::pi * double(k) / double(length);
            const std::complex<double> w(std::cos(angle), std::sin(angle));
            for (std::size_t start = 0; start < n; start += length) {
                const std::complex<double> even = row[start + k];
                const std::complex<double> odd = w * row[start + k + half];
                row[start + k] = even + odd;
                row[start + k + half] = even - odd;
            }
        }
    }
    if (inverse)
        for (auto& x : row) x /= double(n);
}

}  // namespace lattirune
