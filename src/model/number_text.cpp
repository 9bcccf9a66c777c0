#include "model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/real_charconv.h"

namespace lattirune {

namespace {

// An edit's text was copied into room for 79 characters before it was read,
// and a C string ends at its first NUL.
std::string_view readableText(std::string_view text) {
    text = text.substr(0, kReadableLength);
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    return text;
}

// The blanks that atol and strtod skip in the "C" locale, whatever locale the
// process runs in.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

// from_chars leaves the value alone when the number is beyond the range of a
// double; strtod gives infinity for a huge one and zero for a tiny one. The
// two cases lie hundreds of decades apart, so the sign of the decimal
// exponent of the leading digit tells them apart.
double outOfRangeValue(std::string_view number) {
    std::size_t i = 0;
    const bool negative = !number.empty() && number[0] == '-';
    if (negative) ++i;
    long long leading = 0;  // decimal exponent of the first nonzero digit
    bool seenNonzero = false;
    bool afterPoint = false;
    long long integerDigits = 0;
    long long fractionZeros = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c)) break;
        if (!afterPoint) {
            if (seenNonzero || c != '0') {
                seenNonzero = true;
                ++integerDigits;
            }
        } else if (!seenNonzero) {
            if (c == '0')
                ++fractionZeros;
            else
                seenNonzero = true;
        }
    }
    leading = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negativeExponent = number[i++] == '-';
        for (; i < number.size() && isDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        if (negativeExponent) exponent = -exponent;
    }
    const double magnitude = leading + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::int32_t parseInteger(std::string_view text) {
    text = skipBlanks(readableText(text));
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate the magnitude and stop growing it once it is past the
    // range; the sign then picks the limit it saturates at.
    constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kBeyond);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double parseReal(std::string_view text) {
    text = skipBlanks(readableText(text));
    // from_chars takes a minus sign but no plus sign; after a plus only an
    // unsigned number may follow.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return 0.0;
    }
    double value = 0.0;
    const auto [end, error] = readReal(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return outOfRangeValue(text.substr(0, std::size_t(end - text.data())));
    if (error != std::errc{}) return 0.0;
    return value;
}

std::string formatReal(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";  // -0 too

    // Round to 15 significant digits first; the layout depends on the
    // rounded number (999999999999999.9 rounds to 1E15 and is shown so).
    std::array<char, 40> buffer{};
    const auto result = writeScientific(buffer.data(), buffer.data() + buffer.size(), value, 14);
    const std::string_view text(buffer.data(), std::size_t(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (char c : text.substr(0, e))
        if (isDigit(c)) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;  // value = d.ddd * 10^exponent
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        // Fixed: at most 15 digits before the point and no value below 1E-5.
        if (exponent < 0) {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t whole = std::size_t(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::string formatTracked(double value) {
    if (std::fabs(value) <= 0.01) return "0";
    return formatReal(value);
}

std::string formatRoundTrip(double value) {
    // The sign of a NaN depends on the operation that made it; it carries no
    // meaning, so every NaN reads the same.
    if (std::isnan(value)) return "nan";
    std::array<char, 40> buffer{};
    const auto result = writeShortest(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace lattirune
