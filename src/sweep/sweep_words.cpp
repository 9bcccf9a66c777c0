// The words of the sweep: bases, parameters, ends, values and ranges.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "lab/lab.h"
#include "model/number_text.h"
#include "sweep/sweep.h"

namespace lattirune {

namespace {

// One row ties a parameter to the word that parseSweepParameter() reads and sweepParameterWord()
// gives back, so the two directions cannot drift apart. The integer flag lets sweepValueText()
// print whole values as plain integers.
struct ParameterWord {
    SweepParameter parameter;
    std::string_view word;
    bool integer;
    std::string_view meaning;
};

// A new parameter needs its row here as well as a larger kSweepParameterCount: with too few rows
// the array still compiles, and its tail is filled with rows whose empty word would match empty
// input.
constexpr std::array<ParameterWord, kSweepParameterCount> kParameterWords = {{
    {SweepParameter::Height1, "height1", true, "height of the first pulse, in hundredths"},
    {SweepParameter::Height2, "height2", true, "height of the second pulse, in hundredths"},
    {SweepParameter::CoefA, "a", false, "coefficient a of the quadratic term"},
    {SweepParameter::CoefB, "b", false, "coefficient b of the linear term"},
    {SweepParameter::CoefC, "c", false, "constant term c"},
    {SweepParameter::KExponent, "k", true, "exponent k, c = exp(\u2212k) in the small-c form"},
    {SweepParameter::NDivisor, "n", true, "divisor n, b = 1/n in the small-c form"},
    {SweepParameter::PointCount, "points", true, "number of sites N"},
    {SweepParameter::StepsPerTick, "steps", true, "lattice steps per tick"},
}};

// Computed at compile time from the table, so the order that sweepParameters() hands out is the
// order of the rows. The span it returns stays valid because this array has static storage.
constexpr std::array<SweepParameter, kSweepParameterCount> kParameterOrder = [] {
    std::array<SweepParameter, kSweepParameterCount> order{};
    for (std::size_t i = 0; i < kParameterWords.size(); ++i) order[i] = kParameterWords[i].parameter;
    return order;
}();

// Searches by parameter instead of indexing, so rows may stand in any order. A value without a row
// falls back to the first one, which keeps the returned reference valid.
const ParameterWord& rowOf(SweepParameter parameter) {
    for (const ParameterWord& row : kParameterWords) {
        if (row.parameter == parameter) return row;
    }
    return kParameterWords.front();
}

// Digits after the point of the shortest text that reads back as value:
// 1 for 0.1, 0 for 250, 4 for 2.5e-3.
int decimalsOf(double value) {
    // Without a precision, to_chars writes the shortest text that reads back: 0.0025 becomes
    // "2.5e-03".
    char text[64];
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    int digits = 0;
    for (const char* p = text; p != e; ++p) digits += *p >= '0' && *p <= '9';
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a "+" after the e is stepped over.
    if (e != end) std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    // For 2.5e-03 there are two digits and exponent -3, so 2 - 1 + 3 = 4 decimals; for 2.5e+02 the
    // sum is -1, raised to 0.
    return std::max(0, digits - 1 - exponent);
}

// The double nearest value written with that many decimals, and a plain 0
// for a value that rounds to nothing: what "-0.7 to 0.7 by 0.1" means at
// -0.1 and 0, where rounding to significant digits would keep the sum's
// error. Decimal text both ways, so no locale comes into it.
double roundToDecimals(double value, int decimals) {
    static constexpr int kMostDecimals = 700;  // more than any double's shortest text has
    // Room for the longest text: a sign, 309 digits before the point, the point and 700 digits
    // after it make 1011 characters.
    char text[1100];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                       std::min(decimals, kMostDecimals));
    if (written.ec != std::errc{}) return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded + 0.0;  // -0 becomes 0
}

}  // namespace

std::span<const SweepParameter> sweepParameters() { return kParameterOrder; }

bool isIntegerParameter(SweepParameter parameter) { return rowOf(parameter).integer; }

std::optional<SweepParameter> parseSweepParameter(std::string_view word) {
    for (const ParameterWord& row : kParameterWords) {
        if (row.word == word) return row.parameter;
    }
    return std::nullopt;
}

std::string_view sweepParameterWord(SweepParameter parameter) { return rowOf(parameter).word; }

std::string sweepParameterTitle(SweepParameter parameter) {
    const ParameterWord& row = rowOf(parameter);
    return std::string(row.meaning) + " (" + std::string(row.word) + ")";
}

std::optional<SweepBase> parseSweepBase(std::string_view word) {
    if (word == "dettime") return SweepBase{SweepBaseKind::TravelTime};
    if (word == "dettime2") return SweepBase{SweepBaseKind::TravelTimePair};
    if (word == "current") return SweepBase{SweepBaseKind::Current};
    int item = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, item);
    // Digits only: "+3", "03x" and " 3" are no item.
    if (word.empty() || word.front() == '0' || error != std::errc{} || stop != end) return std::nullopt;
    // from_chars accepts a minus sign, so "-3" gets this far and is turned away here. The upper
    // bound kExampleItems is itself excluded.
    if (item < 1 || item >= kExampleItems) return std::nullopt;
    return SweepBase{SweepBaseKind::Example, item};
}

// The inverse of parseSweepBase() for the bases it returns. Current leaves the switch and shares
// the last return, which also serves a kind outside the enum.
std::string sweepBaseWord(const SweepBase& base) {
    switch (base.kind) {
        case SweepBaseKind::TravelTime:
            return "dettime";
        case SweepBaseKind::TravelTimePair:
            return "dettime2";
        case SweepBaseKind::Example:
            return std::to_string(base.exampleItem);
        case SweepBaseKind::Current:
            break;
    }
    return "current";
}

std::string_view sweepEndWord(SweepEnd end) {
    switch (end) {
        case SweepEnd::Arrival:
            return "arrival";
        case SweepEnd::Limit:
            return "limit";
        case SweepEnd::BlowUp:
            return "blowup";
        case SweepEnd::Fault:
            break;
    }
    return "fault";
}

std::string sweepValueText(SweepParameter parameter, double value) {
    // The tests for a finite value and for size come before the cast, because converting a double
    // that does not fit long long is undefined. An integer parameter holding 2.5 falls through to
    // the general text.
    if (isIntegerParameter(parameter) && std::isfinite(value) && value == std::trunc(value) &&
        std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return formatRoundTrip(value);
}

std::optional<std::vector<double>> sweepRange(double from, double to, double step, std::string& error) {
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        error = "FROM, TO and STEP must be finite numbers";
        return std::nullopt;
    }
    // Equal ends make one value whatever the step, even 0, so this must come before the step is
    // tested and divided by.
    if (from == to) return std::vector<double>{from};
    // The quotient is negative when the step points away from TO: 5 to 1 by -2 gives 2 and passes,
    // 5 to 1 by 2 gives -2 and fails.
    if (step == 0.0 || (to - from) / step < 0.0) {
        error = "STEP must lead from FROM to TO";
        return std::nullopt;
    }
    // A last value that misses TO by rounding alone still counts.
    const double intervals = std::floor((to - from) / step + 1e-9);
    // 0 to 0.3 by 0.1 divides to 2.9999999999999996, which the margin lifts to 3 intervals and so
    // four values. The count of values is one above the intervals, hence the strict comparison. An
    // infinite quotient is also refused here, before the cast to size_t.
    if (!(intervals < double(kMaxSweepRuns))) {
        error = "more than " + std::to_string(kMaxSweepRuns) + " values";
        return std::nullopt;
    }
    // Each value from FROM itself, so no error adds up along the range.
    const int decimals = std::max(decimalsOf(from), decimalsOf(step));
    std::vector<double> values;
    values.reserve(std::size_t(intervals) + 1);
    // TO is reached only if the step lands on it: 0 to 1 by 0.4 gives 0, 0.4 and 0.8. With 0 and
    // 0.1 the value at i = 3 is 0.30000000000000004 before rounding and 0.3 after it.
    for (std::size_t i = 0; i <= std::size_t(intervals); ++i)
        values.push_back(roundToDecimals(from + double(i) * step, decimals));
    return values;
}

}  // namespace lattirune
