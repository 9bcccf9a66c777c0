#include "batch/content_command.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "model/soliton_count.h"

namespace lattirune::batch {

namespace {

std::optional<std::int64_t> runLength(std::string_view word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

std::string notARun(std::string_view word) {
    return quoted(word) + " is not a run length (a whole number, 0 or more)";
}

// Runs that add up beyond any count of boxes are no row either.
std::optional<std::vector<std::int64_t>> checkedRuns(std::vector<std::int64_t> runs, std::string& problem) {
    problem = RunLengthsProblem(runs);
    if (!problem.empty()) return std::nullopt;
    return runs;
}

}  // namespace

std::optional<std::vector<std::int64_t>> readContentRuns(std::string_view text, std::string& problem) {
    constexpr std::string_view kPrefix = "runs:";
    if (!text.starts_with(kPrefix)) {
        problem = "expected run lengths \"runs:A,B,...\" (balls first)";
        return std::nullopt;
    }
    text.remove_prefix(kPrefix.size());
    std::vector<std::int64_t> runs;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        const std::optional<std::int64_t> run = runLength(word);
        if (!run) {
            problem = notARun(word);
            return std::nullopt;
        }
        runs.push_back(*run);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return checkedRuns(std::move(runs), problem);
}

std::optional<std::vector<std::int64_t>> readRunsFile(std::string_view text, std::string& problem) {
    std::vector<std::int64_t> runs;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() &&
                   std::string_view(" \t\r\n,#").find(text[end]) == std::string_view::npos)
                ++end;
            const std::string_view word = text.substr(i, end - i);
            const std::optional<std::int64_t> run = runLength(word);
            if (!run) {
                problem = "line " + std::to_string(line) + ": " + notARun(word);
                return std::nullopt;
            }
            runs.push_back(*run);
            i = end;
        }
    }
    if (runs.empty()) {
        problem = "no run lengths in the file";
        return std::nullopt;
    }
    return checkedRuns(std::move(runs), problem);
}

std::optional<ScriptError> runContentCommand(const Command& command, std::ostream& out) {
    std::string problem;
    std::optional<std::vector<std::int64_t>> runs;
    std::string label;
    if (command.op == Op::ContentFile) {
        label = "content-file " + command.name;
        std::ifstream file(command.name, std::ios::binary);
        std::ostringstream text;
        if (file) text << file.rdbuf();
        if (!file || file.bad()) return ScriptError{command.line, "cannot read \"" + command.name + "\"", 2};
        runs = readRunsFile(text.str(), problem);
        if (!runs) return ScriptError{command.line, "content-file \"" + command.name + "\": " + problem, 2};
    } else {
        label = "content " + command.text;
        runs = readContentRuns(command.text, problem);
        if (!runs) return ScriptError{command.line, "content " + quoted(command.text) + ": " + problem};
    }
    out << label << " =";
    const std::vector<std::int64_t> lengths = SolitonContentOfRuns(*runs);
    // As "print solitons" writes a content: nothing after "= " when there is none.
    if (lengths.empty()) out << ' ';
    for (const std::int64_t length : lengths) out << ' ' << length;
    out << '\n';
    return std::nullopt;
}

}  // namespace lattirune::batch
