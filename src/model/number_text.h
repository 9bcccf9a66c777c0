#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lattirune {

// Characters of an edit's text that its reading looks at; the rest never
// changes the number read.
inline constexpr std::size_t kReadableLength = 79;

// Edits are read the way the laboratory always read them: only the first 79
// characters count; leading blanks, an optional sign and the digits up to
// the first other character; no digits read as 0. Values beyond the 32-bit
// range saturate at its limits.
std::int32_t parseInteger(std::string_view text);

// The longest leading decimal number (point as separator, optional exponent,
// "inf"/"nan" as strtod takes them) of the first 79 characters; none reads as 0.
double parseReal(std::string_view text);

// General format with at most 15 significant digits and no trailing zeros:
// 2.25, 1, -2.450348, 9.35762296884017E-14. Fixed notation from 1E-5 up to
// 15 digits before the point (decided on the rounded value), scientific
// otherwise, with the exponent unpadded and signed only when negative.
std::string formatReal(double value);

// The tracking display: "0" when |v| <= 0.01, else formatReal(v).
std::string formatTracked(double value);

// Shortest text that reads back to the same double (0.1, nan, -inf).
std::string formatRoundTrip(double value);

}  // namespace lattirune
