#pragma once

#include <charconv>

// Doubles to and from text exactly as <charconv> does it: the numbers of
// the files, the exports and the inputs. Where the standard library has no
// floating-point charconv (Emscripten's), the same results come from the C
// library's correctly rounded printf and strtod.
namespace lattirune {

#if defined(__cpp_lib_to_chars)
// std::chars_format::general reading.
inline std::from_chars_result readReal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
// The shortest text that reads back to the same double.
inline std::to_chars_result writeShortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
// d.ddd...e+XX with precision digits after the point.
inline std::to_chars_result writeScientific(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
#else
std::from_chars_result readReal(const char* first, const char* last, double& value);
std::to_chars_result writeShortest(char* first, char* last, double value);
std::to_chars_result writeScientific(char* first, char* last, double value, int precision);
#endif

}  // namespace lattirune
