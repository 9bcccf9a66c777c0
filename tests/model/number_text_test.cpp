/*
 * Checks how numbers are read from text and written back. The reading tests pin down what is
 * skipped, where reading stops and what comes out of unusable or out-of-range input: a value, not
 * an error. The writing tests cover a display form rounded to fifteen digits, a variant that shows
 * small values as zero, and a shortest form that must read back to the same bits. That last test
 * feeds the writer's output to the reader, so the two have to agree.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "special_values.h"

namespace lattirune {
namespace {

using special_values::kNaN;

// Text that starts with count blanks. Written as an append: GCC 12 misreads
// the operator+ of a temporary in a table as out of bounds.
std::string afterSpaces(std::size_t count, std::string_view tail) {
    std::string text(count, ' ');
    text.append(tail);
    return text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Blanks are skipped, one sign is accepted, and digits are taken up to the first other character,
// so "3.9" gives 3 and "0x1A" gives 0. Without a digit the result is 0. Values out of range stick
// at the nearest limit instead of wrapping. At most 79 characters count, blanks included: after 76
// blanks, "1234" yields 123.
TEST(ParseIntegerTest, ReadsLikeAtol) {
    struct Row {
        // A std::string, because one row holds a zero character in its middle. It is built with an
        // explicit length of 3, and its literal is split so that the 5 does not become part of the
        // octal escape. Reading ends at the zero: 7, not 75.
        std::string text;
        std::int32_t value;
    };
    const Row rows[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+5", 5},
        {"\t\n\v\f\r 8", 8},
        {"00012", 12},
        {"12 34", 12},
        {"3.9", 3},
        {"1e3", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"0x1A", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"99999999999999999999999999", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"-99999999999999999999999999", kMin},
        {std::string("7\0"
                     "5",
                     3),
         7},
        {afterSpaces(78, "5"), 5},
        {afterSpaces(79, "5"), 0},       // the 80th character is never read
        {afterSpaces(76, "1234"), 123},  // nor is the 80th digit
    };
    for (const Row& row : rows) EXPECT_EQ(parseInteger(row.text), row.value) << '"' << row.text << '"';
}

// An exponent without digits is ignored, so "1e+" is 1. Numbers too large become infinity and
// those too small become 0. Unlike strtod, hexadecimal is not understood: "0x10" stops at the x
// and gives 0. The 79-character limit applies here too and can cut a number short: after 76
// blanks, "1.25" is read as 1.2.
TEST(ParseRealTest, ReadsLikeStrtodWithAPoint) {
    struct Row {
        std::string text;
        double value;
    };
    const Row rows[] = {
        {"2.25", 2.25},
        {"  -2.450348xyz", -2.450348},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"1.5e+2abc", 150.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"0.612", 0.612},
        {"1,5", 1.0},  // a comma is no decimal separator, whatever the locale
        {"", 0.0},
        {".", 0.0},
        {"abc", 0.0},
        {"+-5", 0.0},
        {"- 5", 0.0},
        {"0x10", 0.0},
        {"inf", kInf},
        {"  -Infinity", -kInf},
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"123456789e99999999999999", kInf},
        {"1e-999", 0.0},
        {"0.000001e-400", 0.0},
        {"4e-324", std::numeric_limits<double>::denorm_min()},
        {"9.357622968840175e-14", 9.357622968840175e-14},
        {afterSpaces(78, "5"), 5.0},
        {afterSpaces(79, "5"), 0.0},
        {afterSpaces(76, "1.25"), 1.2},
    };
    // Compared as bits, so the rows expecting 0 demand +0; the "-0" check below demands that the
    // sign be kept.
    for (const Row& row : rows)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(parseReal(row.text)), std::bit_cast<std::uint64_t>(row.value))
            << '"' << row.text << "\" read as " << parseReal(row.text);
    EXPECT_TRUE(std::isnan(parseReal("nan")));
    EXPECT_TRUE(std::isnan(parseReal(" NaN(1)")));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parseReal("-0")), std::bit_cast<std::uint64_t>(-0.0));
}

// Plain notation runs from 0.00001 up to below 1E15, and the choice is made after rounding:
// 999999999999999.9 rounds up to 1E15 and takes the exponent form. Trailing zeros are dropped,
// exponents carry neither a plus sign nor padding, and both -0 and a negative NaN lose their sign.
TEST(FormatRealTest, GeneralFormatWithFifteenDigits) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {2.25, "2.25"},
        {1.0, "1"},
        {-2.450348, "-2.450348"},
        {0.33, "0.33"},
        {1.001, "1.001"},
        {0.612, "0.612"},
        {100.0, "100"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-1.0 / 3.0, "-0.333333333333333"},
        {(0.01 * 0.01) / (4 * 0.612), "0.0000408496732026144"},
        // exp(-30) is 9.35762296884017481...E-14: rounded once, from the
        // exact value, not from its shortest text 9.357622968840175E-14.
        {9.357622968840175e-14, "9.35762296884017E-14"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "0.00001"},
        {0.000025, "0.000025"},
        {0.0000099, "9.9E-6"},
        {-1.5e-6, "-1.5E-6"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {12345678901234567.0, "1.23456789012346E16"},
        {1e20, "1E20"},
        {-1e20, "-1E20"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {kNaN, "NAN"},
        {-kNaN, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const Row& row : rows) EXPECT_EQ(formatReal(row.value), row.text) << "value " << row.value;
}

// The limit is inclusive and applies to the magnitude: 0.01 and -0.01 show as 0, while the next
// double above 0.01 shows as "0.01", since fifteen digits cannot tell them apart. NaN is not small
// and keeps its name.
TEST(FormatTrackedTest, SmallValuesShowAsZero) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.0, "0"},     {0.01, "0"},    {-0.01, "0"},
        {0.005, "0"},   {1e-300, "0"},  {0.010000000000000002, "0.01"},
        {0.02, "0.02"}, {-0.5, "-0.5"}, {2.25, "2.25"},
        {kNaN, "NAN"},  {kInf, "INF"},
    };
    for (const Row& row : rows) EXPECT_EQ(formatTracked(row.value), row.text) << "value " << row.value;
}

// Meant for reading back rather than display, so the exponent and the names of NaN and infinity
// are in lower case, unlike those of formatReal.
TEST(FormatRoundTripTest, ShortestTextThatReadsBack) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.1, "0.1"},
        {2.25, "2.25"},
        {-2.450348, "-2.450348"},
        {9.357622968840175e-14, "9.357622968840175e-14"},
        {kNaN, "nan"},
        {-kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Row& row : rows) EXPECT_EQ(formatRoundTrip(row.value), row.text);

    // Cases where fifteen digits or a lost sign would show: 0.1 + 0.2 needs seventeen digits, and
    // -0.0 must come back negative. The very small ones need exponent notation as well, because
    // written out in full they would run past the 79 characters parseReal looks at.
    const double values[] = {0.1 + 0.2, 1.0 / 3.0, 1e300 * 7.0, -5e-324, 1e-310, -0.0, 123456.789};
    for (double value : values)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(parseReal(formatRoundTrip(value))),
                  std::bit_cast<std::uint64_t>(value))
            << formatRoundTrip(value);
}

}  // namespace
}  // namespace lattirune
