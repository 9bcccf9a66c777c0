/*
 * Turns the words of a sweep request into typed values: a base, a list of values or a whole axis.
 * The two number readers answer a bad word with an empty optional alone, while the others also put
 * a text for the user in problem. readSweepAxis settles the parameter first and then passes the
 * three bounds to readSweepValues, which reads them with readDecimal and leaves the spacing to
 * sweepRange.
 */
#include "sweep/sweep_arguments.h"

#include <charconv>
#include <cmath>

namespace lattirune {

namespace {

std::string quoted(std::string_view word) {
    std::string text(1, '"');
    text.append(word);
    text += '"';
    return text;
}

}  // namespace

std::optional<double> readDecimal(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // from_chars succeeds on a mere prefix, so "2x" would read as 2 if stop were not compared with
    // end. It also accepts "inf" and "nan", which isfinite turns away.
    if (word.empty() || ec != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> readWholeNumber(std::string_view word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // "12.5" stops at the point and is refused; a number beyond 64 bits is refused through ec.
    if (word.empty() || ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<SweepBase> readSweepBase(std::string_view word, std::string& problem) {
    std::optional<SweepBase> base = parseSweepBase(word);
    if (!base) problem = "unknown BASE " + quoted(word) + " (dettime, dettime2, 1 ... 16, current)";
    return base;
}

std::optional<std::vector<double>> readSweepValues(std::string_view from, std::string_view to,
                                                   std::string_view step, std::string& problem) {
    const std::string_view words[] = {from, to, step};
    const char* names[] = {"FROM", "TO", "STEP"};
    double bounds[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = readDecimal(words[i]);
        if (!value) {
            // The first bad word ends the reading, so problem names one bound even when several
            // are wrong.
            problem = std::string(names[i]) + " " + quoted(words[i]) + " is not a number";
            return std::nullopt;
        }
        bounds[i] = *value;
    }
    return sweepRange(bounds[0], bounds[1], bounds[2], problem);
}

std::optional<SweepAxis> readSweepAxis(std::string_view parameter, std::string_view from, std::string_view to,
                                       std::string_view step, std::string& problem) {
    const std::optional<SweepParameter> varied = parseSweepParameter(parameter);
    if (!varied) {
        problem = "unknown PARAM " + quoted(parameter) + " (";
        for (const SweepParameter known : sweepParameters()) {
            if (known != sweepParameters().front()) problem += ", ";
            problem += sweepParameterWord(known);
        }
        problem += ')';
        return std::nullopt;
    }
    std::optional<std::vector<double>> values = readSweepValues(from, to, step, problem);
    if (!values) return std::nullopt;
    return SweepAxis{*varied, std::move(*values)};
}

}  // namespace lattirune
