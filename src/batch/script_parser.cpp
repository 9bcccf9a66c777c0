/*
 * Turns the text of a script into a list of commands without a window or a laboratory, so a
 * mistake in the last line is found before any command has run. parseScript takes the text line by
 * line, lets splitWords cut it, looks up the first word with findCommand and checks the argument
 * count; then parseArguments fills the fields of Command that the session reads. The helpers
 * report a problem in words, or nothing on success, and parseScript adds the line number. The
 * first problem drops the commands read so far, so commands and an error never come together.
 */
#include "batch/script_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "batch/content_command.h"
#include "batch/script_lexer.h"
#include "display/figure_resolution.h"
#include "model/box_ball_carrier.h"
#include "model/box_ball_row_text.h"
#include "sweep/sweep_arguments.h"

namespace lattirune::batch {

namespace {

// A whole number from 0 up to limit.
std::optional<std::int64_t> wholeNumber(const std::string& word, std::int64_t limit) {
    const std::optional<std::int64_t> value = readWholeNumber(word);
    // Malformed, negative and too large words all give the same empty result, so a caller with a
    // narrower range, such as DPI or EVERY, tests its own limits afterwards.
    if (!value || *value < 0 || *value > limit) return std::nullopt;
    return value;
}

// The base, the parameter and the values of "sweep BASE PARAM FROM TO STEP FILE",
// with every value checked as far as it can be before the laboratory exists.
std::optional<std::string> parseSweep(Command& command, const std::vector<std::string>& args) {
    // The returned string is a problem, so an empty optional means success. The arguments are
    // judged from left to right, and command.sweep is set only after all of them have passed.
    std::string problem;
    std::optional<SweepBase> base = readSweepBase(args[0], problem);
    if (!base) return problem;
    std::optional<SweepAxis> axis = readSweepAxis(args[1], args[2], args[3], args[4], problem);
    if (!axis) return problem;
    command.name = args[5];
    if (command.name.empty()) return "empty FILE";

    SweepRequest request;
    request.base = *base;
    request.first = std::move(*axis);
    // The values are checked now, before anything runs; the session's
    // laboratory that "current" copies is checked when the command runs.
    SweepRequest checked = request;
    // There is no laboratory to copy yet, so the travel-time set-up stands in for "current" during
    // this check. Only the copy is altered: the request stored in the command keeps the base that
    // the script named.
    if (checked.base.kind == SweepBaseKind::Current) checked.base = SweepBase{SweepBaseKind::TravelTime};
    if (auto refused = checkSweep(checked)) return refused;
    command.sweep = std::move(request);
    return std::nullopt;
}

// A real number written whole: digits, point, exponent; nothing after it.
std::optional<double> realNumber(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // Each test catches something different: the error code an empty word or a value too large
    // such as 1e999, the stop position a rest as in "1.5x", and isfinite the words "inf" and
    // "nan", which from_chars accepts as numbers.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool endsWith(std::string_view word, std::string_view tail) {
    if (word.size() < tail.size()) return false;
    // Only the character of the word is lowered, so "Plot.PNG" matches ".png", but a tail written
    // in capitals would never match. The cast is needed because tolower is undefined for negative
    // values, which the bytes of a UTF-8 name can be where char is signed.
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = word[word.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(c)) != tail[i]) return false;
    }
    return true;
}

// FILE with one of the extensions (lower case; the file's may be either);
// the problem in words when it has none of them.
std::optional<std::string> needExtension(const std::string& file,
                                         std::initializer_list<std::string_view> tails) {
    if (file.empty()) return "empty FILE";
    std::string list;
    // The list for the message grows while the tails are tried, so it is complete just when none
    // has matched, for example ".mp4, .webm, .gif".
    for (std::string_view tail : tails) {
        if (endsWith(file, tail)) return std::nullopt;
        if (!list.empty()) list += ", ";
        list += tail;
    }
    return "FILE " + quoted(file) + " ends in none of " + list;
}

// Fills the fields of the command from its arguments and returns the problem, or nothing when they
// are in order. The arguments are indexed without a test of their number: parseScript has compared
// it with minArgs and maxArgs before, so a case must not read beyond the minArgs of its table
// entry unless it looks at args.size() first.
std::optional<std::string> parseArguments(Command& command, const std::vector<std::string>& args) {
    // Coordinates are narrowed to int here and several counts later in the session. With this
    // limit 2147483647 passes and 2147483648 is refused, so those casts keep the value.
    constexpr std::int64_t kIntLimit = std::numeric_limits<std::int32_t>::max();
    auto number = [&](std::size_t i) { return wholeNumber(args[i], kIntLimit); };
    auto notNumber = [&](std::size_t i, std::string_view what) {
        return std::string(what) + " " + quoted(args[i]) + " is not a whole number from 0";
    };

    switch (command.op) {
        case Op::Click:
        case Op::Clear:
            command.name = args[0];
            break;
        case Op::Type:
        case Op::Keys:
            command.name = args[0];
            command.text = args[1];
            break;
        case Op::Select: {
            command.name = args[0];
            // Whether the radio group has an item of this index is not known here; the session
            // clicks nothing when it finds no such button.
            auto index = number(1);
            if (!index) return notNumber(1, "INDEX");
            command.count = *index;
            break;
        }
        case Op::Spin:
            command.name = args[0];
            if (args[1] == "up") {
                command.up = true;
            } else if (args[1] == "down") {
                command.up = false;
            } else {
                return "spin direction " + quoted(args[1]) + " is neither up nor down";
            }
            break;
        case Op::Mouse:
        case Op::Pixel: {
            auto x = number(0);
            if (!x) return notNumber(0, "X");
            auto y = number(1);
            if (!y) return notNumber(1, "Y");
            command.x = static_cast<int>(*x);
            command.y = static_cast<int>(*y);
            if (args.size() > 2) {
                command.name = args[2];
                // The session takes a filled name as the sign to read a picture and an empty one
                // to read the window, so an empty FILE let through here would give the colour of
                // the wrong image.
                if (command.name.empty()) return "empty FILE";
            }
            break;
        }
        case Op::Tick:
            // With the name filled in, the session runs tick and timer through the same code.
            // Without COUNT the default of Command stays; "tick 0" is accepted and delivers no
            // tick.
            command.name = "Timer1";
            if (!args.empty()) {
                auto count = number(0);
                if (!count) return notNumber(0, "COUNT");
                command.count = *count;
            }
            break;
        case Op::Timer:
            command.name = args[0];
            // The name has to be settled here, because the session takes every name other than
            // Timer2 as Timer1.
            if (command.name != "Timer1" && command.name != "Timer2") {
                return "unknown timer " + quoted(args[0]) + " (Timer1 or Timer2)";
            }
            if (args.size() > 1) {
                auto count = number(1);
                if (!count) return notNumber(1, "COUNT");
                command.count = *count;
            }
            break;
        case Op::Print:
            for (const std::string& word : args) {
                // Only the word is kept for now, and it also becomes the label in the output. A
                // word given twice makes two items and so prints two lines, in the order of the
                // script.
                PrintItem item;
                item.label = word;
                command.items.push_back(std::move(item));
            }
            break;
        case Op::Screenshot:
        case Op::ExportProfile:
        case Op::ExportSums:
        case Op::SpaceTime:
        case Op::PictureSize:
        case Op::ExportTracks:
        case Op::ExportSpaceTime:
        case Op::ExportCollisions:
            command.name = args[0];
            if (command.name.empty()) return "empty FILE";
            break;
        case Op::Sweep:
            return parseSweep(command, args);
        case Op::Row: {
            // A text that is no row is an error of the script, found before
            // anything runs.
            const RowReading reading = ReadRow(args[0]);
            // The reading serves only as a test. The command carries the text itself, which the
            // session hands to the box-ball controls.
            if (!reading.ok()) return "row " + quoted(args[0]) + ": " + reading.refusal;
            command.text = args[0];
            break;
        }
        case Op::Capacity:
            // The laboratory judges the number (at least 1 ball) when the
            // command runs, and says so in a message as the dialog would.
            if (args[0] == "none") {
                // Both spellings end up in the one count field, so the session passes on a single
                // number and needs no flag for the unbounded carrier.
                command.count = kUnboundedCapacity;
            } else if (auto capacity = number(0)) {
                command.count = *capacity;
            } else {
                return "capacity " + quoted(args[0]) + " is neither a whole number from 0 nor none";
            }
            break;
        case Op::Periodic:
            if (args[0] == "on") {
                command.up = true;
            } else if (args[0] == "off") {
                command.up = false;
            } else {
                return "periodic " + quoted(args[0]) + " is neither on nor off";
            }
            break;
        case Op::Content: {
            std::string problem;
            if (!readContentRuns(args[0], problem)) return "content " + quoted(args[0]) + ": " + problem;
            command.text = args[0];
            break;
        }
        case Op::ContentFile:
            command.name = args[0];
            if (command.name.empty()) return "empty FILE";
            break;
        case Op::ExportView: {
            const auto* window = std::find(std::begin(kViewWindows), std::end(kViewWindows), args[0]);
            if (window == std::end(kViewWindows))
                return "unknown window " + quoted(args[0]) + " (spacetime, solitons, chart, sweep, square)";
            // The session turns this position straight into a FigureWindow, so the order of
            // kViewWindows has to match the values of that type.
            command.window = static_cast<int>(window - std::begin(kViewWindows));
            command.name = args[1];
            if (auto problem = needExtension(command.name, {".png", ".svg", ".pdf"})) return problem;
            command.count = kScreenDpi;
            if (args.size() > 2) {
                const auto dpi = number(2);
                if (!dpi || *dpi < kMinimumFigureDpi || *dpi > kMaximumFigureDpi) {
                    return "DPI " + quoted(args[2]) + " is not a whole number from " +
                           std::to_string(kMinimumFigureDpi) + " to " + std::to_string(kMaximumFigureDpi);
                }
                command.count = *dpi;
            }
            break;
        }
        case Op::Colormap:
            // The spelling "gray" is accepted beside "grey". A name added here must also be known
            // to colourMapNamed, since the session falls back to viridis for a name it cannot
            // find.
            if (args[0] != "viridis" && args[0] != "print" && args[0] != "grey" && args[0] != "gray" &&
                args[0] != "diverging") {
                return "unknown colour map " + quoted(args[0]) + " (viridis, print, grey, diverging)";
            }
            command.text = args[0];
            break;
        case Op::ColorRange:
            if (args.size() == 1) {
                if (args[0] != "auto")
                    return "color-range " + quoted(args[0]) + " is neither auto nor FROM TO";
                // For this command count is a code that the session casts to ColourRange: 0 for
                // auto, 1 for fixed limits, 2 for a percentile. "color-range percentile 95" gives
                // count 2 and from 95, with to left alone; "color-range -1 2" gives count 1, from
                // -1 and to 2.
                command.count = 0;
            } else if (args[0] == "percentile") {
                const auto p = realNumber(args[1]);
                if (!p || !(*p > 50.0) || *p > 100.0)
                    return "percentile " + quoted(args[1]) + " is not a number above 50 and up to 100";
                command.count = 2;
                command.from = *p;
            } else {
                const auto from = realNumber(args[0]);
                if (!from) return "FROM " + quoted(args[0]) + " is not a number";
                const auto to = realNumber(args[1]);
                if (!to) return "TO " + quoted(args[1]) + " is not a number";
                // Equal limits are refused as well, as they would leave a scale without any width.
                if (!(*to > *from)) return "TO " + quoted(args[1]) + " is not above FROM " + quoted(args[0]);
                command.count = 1;
                command.from = *from;
                command.to = *to;
            }
            break;
        case Op::LogScale:
            if (args[0] != "on" && args[0] != "off")
                return "log-scale " + quoted(args[0]) + " is neither on nor off";
            command.up = args[0] == "on";
            break;
        case Op::RecordVideo:
            command.name = args[0];
            if (auto problem = needExtension(command.name, {".mp4", ".webm", ".gif"})) return problem;
            command.count = 1;
            if (args.size() > 1) {
                const auto every = number(1);
                // wholeNumber lets 0 through, so the lower limit of one tick per frame is tested
                // here.
                if (!every || *every < 1) return "EVERY " + quoted(args[1]) + " is not a whole number from 1";
                command.count = *every;
            }
            break;
        case Op::StopVideo:
        case Op::Close:
            break;
    }
    return std::nullopt;
}

}  // namespace

ParsedScript parseScript(std::string_view text) {
    ParsedScript result;
    int lineNumber = 0;
    int closeLine = 0;
    // The second condition lets an empty script pass once, as one blank line. A line break at the
    // very end leaves no text behind it and so starts no further line.
    while (!text.empty() || lineNumber == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // When the break is the last character, end + 1 equals the size, which substr allows and
        // answers with an empty view.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;

        // Clearing the commands keeps a half-read script from being run. The number is already
        // that of the current line, counted from 1 with blank and comment lines included.
        auto fail = [&](std::string what) {
            result.commands.clear();
            result.error = ScriptError{lineNumber, std::move(what)};
        };

        LexedLine lexed = splitWords(line);
        if (!lexed.error.empty()) {
            fail(lexed.error);
            return result;
        }
        if (lexed.words.empty()) continue;

        const std::string& word = lexed.words.front();
        const CommandSyntax* syntax = findCommand(word);
        if (!syntax) {
            fail("unknown command " + quoted(word));
            return result;
        }
        // Blank lines and comments have been skipped by now, so they may still follow close. An
        // unknown word after it is reported as unknown, because the lookup comes first; a second
        // close is refused here.
        if (closeLine != 0) {
            fail("nothing may follow close (line " + std::to_string(closeLine) + ")");
            return result;
        }
        const std::vector<std::string> args(lexed.words.begin() + 1, lexed.words.end());
        if (args.size() < syntax->minArgs || args.size() > syntax->maxArgs) {
            fail((args.size() < syntax->minArgs ? "missing argument; usage: "
                                                : "too many arguments; usage: ") +
                 std::string(syntax->usage));
            return result;
        }

        Command command;
        command.op = syntax->op;
        command.line = lineNumber;
        if (auto problem = parseArguments(command, args)) {
            fail(*problem);
            return result;
        }
        // The line is remembered only after close has passed its own checks, and the message for a
        // later command quotes it. Zero can stand for "no close yet" because lines count from 1.
        if (command.op == Op::Close) closeLine = lineNumber;
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace lattirune::batch
