#pragma once

#include <complex>
#include <vector>

namespace lattirune {

// In-place discrete Fourier transform of a row whose length is a power of two
// (radix 2, decimation in time): X(k) = sum_j x(j) exp(-2 pi i j k / N), or
// with inverse the sum with exp(+2 pi i j k / N) divided by N. A length that
// is not a power of two is a programming error and leaves the row alone.
void Fft(std::vector<std::complex<double>>& row, bool inverse = false);

// Whether n is 1, 2, 4, 8, ...
bool IsPowerOfTwo(std::size_t n);

}  // namespace lattirune
