/*
 * Converts doubles to and from text through strtod and snprintf, and compiles to nothing where the
 * standard library defines __cpp_lib_to_chars. Reading first finds where the number ends, then
 * hands strtod a copy of exactly that stretch. Writing builds the whole text locally and copies it
 * to the caller's range only if it fits. Nothing is kept between calls, but reading overwrites
 * errno.
 */
#include "model/real_charconv.h"

#if !defined(__cpp_lib_to_chars)

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace lattirune {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [at, last) starts with word, whatever the case of its letters.
bool startsWith(const char* at, const char* last, const char* word) {
    // `word` must be lower-case letters, since only the text has its case folded. The length check
    // keeps at[i] below `last`.
    const std::size_t n = std::strlen(word);
    if (std::size_t(last - at) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((at[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the longest text from_chars would read as a number, or first.
const char* numberEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // The longer word goes first: "inf" would match too and leave "inity" unread.
    if (startsWith(at, last, "infinity")) return at + 8;
    if (startsWith(at, last, "inf")) return at + 3;
    if (startsWith(at, last, "nan")) {
        at += 3;
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last &&
                   (isDigit(*close) || *close == '_' || ((*close | 0x20) >= 'a' && (*close | 0x20) <= 'z')))
                ++close;
            // Without its closing bracket the suffix is no part of the number: "nan(12" ends after
            // "nan".
            if (close != last && *close == ')') return close + 1;
        }
        return at;
    }
    const char* digits = at;
    while (at != last && isDigit(*at)) ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && isDigit(*at)) ++at;
        any = any || at != fraction;
    }
    // A sign or point alone is no number; "5." and ".5" are.
    if (!any) return first;
    if (at != last && (*at | 0x20) == 'e') {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* end = exponent;
        while (end != last && isDigit(*end)) ++end;
        // An exponent counts only with digits: "2e+" ends after the 2.
        if (end != exponent) at = end;
    }
    return at;
}

// The text of one precision in scientific form, as printf writes it.
int scientificText(char* buffer, std::size_t size, double value, int precision) {
    return std::snprintf(buffer, size, "%.*e", precision, value);
}

std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (std::size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

}  // namespace

std::from_chars_result readReal(const char* first, const char* last, double& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy ends the text where numberEnd did: "0x10" becomes "0", where strtod would go on to
    // read hexadecimal.
    const std::string text(first, end);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // ERANGE may also come with a subnormal result, which is kept; only overflow and underflow to
    // zero fail, leaving `value` untouched.
    if (errno == ERANGE && (std::isinf(read) || read == 0.0)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc{}};
}

std::to_chars_result writeScientific(char* first, char* last, double value, int precision) {
    char buffer[400];
    const int n = scientificText(buffer, sizeof buffer, value, precision);
    return copyOut(first, last, std::string(buffer, std::size_t(n)));
}

std::to_chars_result writeShortest(char* first, char* last, double value) {
    // NaN and infinity must leave before the split below, as their text has no 'e'.
    if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyOut(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0.0) return copyOut(first, last, std::signbit(value) ? "-0" : "0");

    // The fewest digits that read back to the value: the correctly rounded
    // text of each precision in turn, at most 17 digits.
    char buffer[64];
    int n = 0;
    // One digit stands before the point, so precision 16 means 17 digits, which always read back.
    for (int precision = 0; precision <= 16; ++precision) {
        n = scientificText(buffer, sizeof buffer, value, precision);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    const std::string sci(buffer, std::size_t(n));
    const std::size_t e = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    // -1.25e+02 gives digits "125" and exponent 2.
    for (std::size_t i = 0; i < e; ++i)
        if (isDigit(sci[i])) digits += sci[i];
    const int exponent = std::atoi(sci.c_str() + e + 1);

    // Both layouts, the shorter one; fixed when they are as long.
    std::string scientific = negative ? "-" : "";
    scientific += digits[0];
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;

    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed += "0.";
        // 0.00125 has exponent -3, so two zeros precede "125".
        fixed.append(std::size_t(-exponent - 1), '0');
        fixed += digits;
    } else if (digits.size() <= std::size_t(exponent) + 1) {
        // A whole number is written with its exact digits, as %.0f does.
        char whole[400];
        // Padding the digits with zeros would differ: 2^60 is 1152921504606846976, but its
        // shortest digits end in 847.
        const int length = std::snprintf(whole, sizeof whole, "%.0f", value);
        fixed = std::string(whole, std::size_t(length));
    } else {
        fixed += digits.substr(0, std::size_t(exponent) + 1) + "." + digits.substr(std::size_t(exponent) + 1);
    }
    // 10000 ties with 1e+04 and stays fixed; 100000 becomes 1e+05.
    return copyOut(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace lattirune

#endif
