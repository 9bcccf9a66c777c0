// The words of the sweep: bases, parameters, ends, values and ranges.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lab/lab.h"
#include "model/number_text.h"
#include "sweep/sweep.h"

namespace lattirune {

namespace {

struct ParameterWord {
    SweepParameter parameter;
    std::string_view word;
    bool integer;
};

constexpr std::array<ParameterWord, kSweepParameterCount> kParameterWords = {{
    {SweepParameter::Height1, "height1", true},
    {SweepParameter::Height2, "height2", true},
    {SweepParameter::CoefA, "a", false},
    {SweepParameter::CoefB, "b", false},
    {SweepParameter::CoefC, "c", false},
    {SweepParameter::KExponent, "k", true},
    {SweepParameter::NDivisor, "n", true},
    {SweepParameter::PointCount, "points", true},
    {SweepParameter::StepsPerTick, "steps", true},
}};

constexpr std::array<SweepParameter, kSweepParameterCount> kParameterOrder = [] {
    std::array<SweepParameter, kSweepParameterCount> order{};
    for (std::size_t i = 0; i < kParameterWords.size(); ++i) order[i] = kParameterWords[i].parameter;
    return order;
}();

const ParameterWord& rowOf(SweepParameter parameter) {
    for (const ParameterWord& row : kParameterWords) {
        if (row.parameter == parameter) return row;
    }
    return kParameterWords.front();
}

// A value rounded to 15 significant digits: what a range step of 0.1 means.
double roundTo15Digits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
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

std::optional<SweepBase> parseSweepBase(std::string_view word) {
    if (word == "dettime") return SweepBase{SweepBaseKind::TravelTime};
    if (word == "dettime2") return SweepBase{SweepBaseKind::TravelTimePair};
    if (word == "current") return SweepBase{SweepBaseKind::Current};
    int item = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, item);
    // Digits only: "+3", "03x" and " 3" are no item.
    if (word.empty() || word.front() == '0' || error != std::errc{} || stop != end) return std::nullopt;
    if (item < 1 || item >= kExampleItems) return std::nullopt;
    return SweepBase{SweepBaseKind::Example, item};
}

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
    if (from == to) return std::vector<double>{from};
    if (step == 0.0 || (to - from) / step < 0.0) {
        error = "STEP must lead from FROM to TO";
        return std::nullopt;
    }
    // A last value that misses TO by rounding alone still counts.
    const double intervals = std::floor((to - from) / step + 1e-9);
    if (!(intervals < double(kMaxSweepRuns))) {
        error = "more than " + std::to_string(kMaxSweepRuns) + " values";
        return std::nullopt;
    }
    std::vector<double> values;
    values.reserve(std::size_t(intervals) + 1);
    for (std::size_t i = 0; i <= std::size_t(intervals); ++i)
        values.push_back(roundTo15Digits(from + double(i) * step));
    return values;
}

}  // namespace lattirune
