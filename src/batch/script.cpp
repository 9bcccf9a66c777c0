#include "batch/script.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "batch/aliases.h"
#include "batch/model_fields.h"
#include "model/box_ball_row_text.h"

namespace lattirune::batch {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LexedLine splitWords(std::string_view line) {
    LexedLine result;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);

    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return result;

    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                result.error = "unterminated quote";
                return result;
            }
            if (i < line.size() && !isBlank(line[i])) {
                result.error = "a closing quote must end the word";
                return result;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') {
                    result.error = "a quote may only open a word";
                    return result;
                }
                word += line[i++];
            }
        }
        result.words.push_back(std::move(word));
    }
    return result;
}

namespace {

struct Syntax {
    std::string_view word;
    Op op;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
};

constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();

constexpr Syntax kSyntax[] = {
    {"click", Op::Click, 1, 1, "click NAME"},
    {"type", Op::Type, 2, 2, "type NAME TEXT"},
    {"keys", Op::Keys, 2, 2, "keys NAME TEXT"},
    {"clear", Op::Clear, 1, 1, "clear NAME"},
    {"select", Op::Select, 2, 2, "select NAME INDEX"},
    {"spin", Op::Spin, 2, 2, "spin NAME up|down"},
    {"mouse", Op::Mouse, 2, 2, "mouse X Y"},
    {"tick", Op::Tick, 0, 1, "tick [COUNT]"},
    {"timer", Op::Timer, 1, 2, "timer Timer1|Timer2 [COUNT]"},
    {"print", Op::Print, 1, kMany, "print NAME ..."},
    {"pixel", Op::Pixel, 2, 3, "pixel X Y [FILE]"},
    {"screenshot", Op::Screenshot, 1, 1, "screenshot FILE"},
    {"close", Op::Close, 0, 0, "close"},
    {"export-profile", Op::ExportProfile, 1, 1, "export-profile FILE"},
    {"export-sums", Op::ExportSums, 1, 1, "export-sums FILE"},
    {"spacetime", Op::SpaceTime, 1, 1, "spacetime FILE"},
    {"size", Op::PictureSize, 1, 1, "size FILE"},
    {"sweep", Op::Sweep, 6, 6, "sweep BASE PARAM FROM TO STEP FILE"},
    {"export-tracks", Op::ExportTracks, 1, 1, "export-tracks FILE"},
    {"export-spacetime", Op::ExportSpaceTime, 1, 1, "export-spacetime FILE"},
    {"row", Op::Row, 1, 1, "row TEXT"},
};

// A whole number from 0, digits only.
std::optional<std::int64_t> wholeNumber(const std::string& word, std::int64_t limit) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc{} || stop != end || value < 0 || value > limit) return std::nullopt;
    return value;
}

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

// A decimal number as the whole word: "-1.5", "2e3"; no blanks, no "inf".
std::optional<double> realNumber(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The base, the parameter and the values of "sweep BASE PARAM FROM TO STEP FILE",
// with every value checked as far as it can be before the laboratory exists.
std::optional<std::string> parseSweep(Command& command, const std::vector<std::string>& args) {
    std::optional<SweepBase> base = parseSweepBase(args[0]);
    if (!base) return "unknown BASE " + quoted(args[0]) + " (dettime, dettime2, 1 ... 16, current)";
    std::optional<SweepParameter> parameter = parseSweepParameter(args[1]);
    if (!parameter) {
        return "unknown PARAM " + quoted(args[1]) + " (height1, height2, a, b, c, k, n, points, steps)";
    }
    const char* names[] = {"FROM", "TO", "STEP"};
    double bounds[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> value = realNumber(args[2 + i]);
        if (!value) return std::string(names[i]) + " " + quoted(args[2 + i]) + " is not a number";
        bounds[i] = *value;
    }
    std::string error;
    std::optional<std::vector<double>> values = sweepRange(bounds[0], bounds[1], bounds[2], error);
    if (!values) return error;
    command.name = args[5];
    if (command.name.empty()) return "empty FILE";

    SweepRequest request;
    request.base = *base;
    request.first = {*parameter, std::move(*values)};
    // The values are checked now, before anything runs; the session's
    // laboratory that "current" copies is checked when the command runs.
    SweepRequest checked = request;
    if (checked.base.kind == SweepBaseKind::Current) checked.base = SweepBase{SweepBaseKind::TravelTime};
    if (auto problem = checkSweep(checked)) return problem;
    command.sweep = std::move(request);
    return std::nullopt;
}

std::optional<std::string> parseArguments(Command& command, const std::vector<std::string>& args) {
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
                if (command.name.empty()) return "empty FILE";
            }
            break;
        }
        case Op::Tick:
            command.name = "Timer1";
            if (!args.empty()) {
                auto count = number(0);
                if (!count) return notNumber(0, "COUNT");
                command.count = *count;
            }
            break;
        case Op::Timer:
            command.name = args[0];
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
            command.name = args[0];
            if (command.name.empty()) return "empty FILE";
            break;
        case Op::Sweep:
            return parseSweep(command, args);
        case Op::Row: {
            // A text that is no row is an error of the script, found before
            // anything runs.
            const RowReading reading = ReadRow(args[0]);
            if (!reading.ok()) return "row " + quoted(args[0]) + ": " + reading.refusal;
            command.text = args[0];
            break;
        }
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
    while (!text.empty() || lineNumber == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;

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
        const Syntax* syntax = nullptr;
        for (const Syntax& candidate : kSyntax) {
            if (candidate.word == word) syntax = &candidate;
        }
        if (!syntax) {
            fail("unknown command " + quoted(word));
            return result;
        }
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
        if (command.op == Op::Close) closeLine = lineNumber;
        result.commands.push_back(std::move(command));
    }
    return result;
}

namespace {

bool hasText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::MenuItem:
        case ControlKind::Menu:
        case ControlKind::Edit:
        case ControlKind::Label:
        case ControlKind::GroupBox:
        case ControlKind::RadioGroup:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> resolvePrintItem(PrintItem& item, const ControlCatalog& catalog) {
    if ((item.field = findModelField(item.label))) {
        item.what = PrintWhat::Field;
        item.control.clear();
        return std::nullopt;
    }
    if (item.label == "solitons" || item.label == "balls") {
        item.what = item.label == "solitons" ? PrintWhat::Solitons : PrintWhat::Balls;
        item.control.clear();
        return std::nullopt;
    }

    const std::size_t dot = item.label.find('.');
    item.control = item.label.substr(0, dot);
    const bool bare = dot == std::string::npos;
    const std::string property = bare ? std::string{} : item.label.substr(dot + 1);

    if (item.control == "Series7") {
        if (bare) {
            item.what = PrintWhat::Series;
        } else if (property == "count") {
            item.what = PrintWhat::SeriesCount;
        } else {
            return "Series7 has no property " + quoted(property) + " (it has count)";
        }
        return std::nullopt;
    }
    if (item.control == "Timer1" || item.control == "Timer2") {
        if (property == "enabled") {
            item.what = PrintWhat::TimerEnabled;
        } else if (property == "interval") {
            item.what = PrintWhat::TimerInterval;
        } else {
            return item.control + " has no " + (bare ? std::string("text") : "property " + quoted(property)) +
                   " (it has enabled, interval)";
        }
        return std::nullopt;
    }

    ControlKind kind = catalog.kindOf(item.control);
    if (const Alias* alias = findAlias(item.control);
        kind == ControlKind::Missing && alias && alias->item < 0) {
        item.control = std::string(alias->control);
        kind = catalog.kindOf(item.control);
    }
    if (kind == ControlKind::Missing) {
        return (bare ? "unknown field or control " : "unknown control ") + quoted(item.control);
    }
    if (bare) {
        if (!hasText(kind)) return item.control + " has no text or caption";
        item.what = PrintWhat::Text;
    } else if (property == "visible") {
        item.what = PrintWhat::Visible;
    } else if (property == "enabled") {
        item.what = PrintWhat::Enabled;
    } else if (property == "checked") {
        if (kind != ControlKind::Button && kind != ControlKind::MenuItem) {
            return item.control + " is not a button, check box, radio button or menu item";
        }
        item.what = PrintWhat::Checked;
    } else if (property == "index") {
        if (kind != ControlKind::RadioGroup) return item.control + " is not a radio group";
        item.what = PrintWhat::Index;
    } else if (property == "position") {
        if (kind != ControlKind::UpDown) return item.control + " is not an up-down";
        item.what = PrintWhat::Position;
    } else {
        return "unknown property " + quoted(property) + " (visible, enabled, checked, index, position)";
    }
    return std::nullopt;
}

// A readable name of a control becomes its designer name; an example's name
// makes a click on it the selection of its item.
void resolveAlias(Command& command, const ControlCatalog& catalog) {
    switch (command.op) {
        case Op::Click:
        case Op::Type:
        case Op::Keys:
        case Op::Clear:
        case Op::Select:
        case Op::Spin:
            break;
        default:
            return;
    }
    const Alias* alias = findAlias(command.name);
    if (!alias || catalog.kindOf(command.name) != ControlKind::Missing) return;
    if (alias->item >= 0 && command.op != Op::Click) return;
    command.name = std::string(alias->control);
    if (alias->item >= 0) {
        command.op = Op::Select;
        command.count = alias->item;
    }
}

std::optional<std::string> checkCommand(Command& command, const ControlCatalog& catalog) {
    resolveAlias(command, catalog);
    auto expect = [&](std::initializer_list<ControlKind> kinds,
                      std::string_view what) -> std::optional<std::string> {
        const ControlKind kind = catalog.kindOf(command.name);
        if (kind == ControlKind::Missing) return "unknown control " + quoted(command.name);
        for (ControlKind allowed : kinds) {
            if (kind == allowed) return std::nullopt;
        }
        return command.name + " is not " + std::string(what);
    };
    auto inside = [&]() -> std::optional<std::string> {
        const int width = catalog.clientWidth();
        const int height = catalog.clientHeight();
        if (command.x < width && command.y < height) return std::nullopt;
        return std::string("(") + std::to_string(command.x) + ", " + std::to_string(command.y) +
               ") is outside the client area (" + std::to_string(width) + " x " + std::to_string(height) +
               ")";
    };

    switch (command.op) {
        case Op::Click:
            return expect({ControlKind::Button, ControlKind::MenuItem},
                          "a button, check box, radio button or menu item");
        case Op::Type:
        case Op::Keys:
        case Op::Clear:
            return expect({ControlKind::Edit}, "an edit");
        case Op::Select: {
            if (auto problem = expect({ControlKind::RadioGroup}, "a radio group")) return problem;
            const int items = catalog.itemCount(command.name);
            if (command.count >= items) {
                return command.name + " has no item " + std::to_string(command.count) + " (it has " +
                       std::to_string(items) + ")";
            }
            return std::nullopt;
        }
        case Op::Spin:
            return expect({ControlKind::UpDown}, "an up-down");
        case Op::Mouse:
            return inside();
        case Op::Pixel:
            // A picture file is looked at when the command runs.
            return command.name.empty() ? inside() : std::nullopt;
        case Op::Print:
            for (PrintItem& item : command.items) {
                if (auto problem = resolvePrintItem(item, catalog)) return problem;
            }
            return std::nullopt;
        case Op::Tick:
        case Op::Timer:
        case Op::Screenshot:
        case Op::Close:
        case Op::ExportProfile:
        case Op::ExportSums:
        case Op::SpaceTime:
        case Op::PictureSize:
        case Op::Sweep:
        case Op::ExportTracks:
        case Op::ExportSpaceTime:
        case Op::Row:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScriptError> checkScript(std::vector<Command>& commands, const ControlCatalog& catalog) {
    for (Command& command : commands) {
        if (auto problem = checkCommand(command, catalog)) return ScriptError{command.line, *problem};
    }
    return std::nullopt;
}

std::string_view commandTable() {
    return R"(Commands, one a line; blank lines and lines starting with # are skipped.
An argument in double quotes may hold blanks; \" and \\ are its escapes.

  click NAME           click the button, check box, radio button or menu item NAME
  type NAME TEXT       replace the whole text of the edit NAME in one change
  keys NAME TEXT       type TEXT at the end of the edit NAME, one change per character
  clear NAME           empty the edit NAME in one change
  select NAME INDEX    select item INDEX (from 0) of the radio group NAME
  spin NAME up|down    one click on that arrow of the up-down NAME
  mouse X Y            left mouse button pressed at client pixel (X, Y)
  tick [COUNT]         up to COUNT ticks of Timer1 (default 1), while it is enabled
  timer NAME [COUNT]   the same for Timer1 or Timer2
  print NAME ...       one line "NAME = VALUE" for each NAME
  pixel X Y            print the colour of client pixel (X, Y) as #rrggbb
  pixel X Y FILE       the same for pixel (X, Y) of the picture FILE
  screenshot FILE      save the client area as a PNG file
  close                close the window as a user does; nothing may follow
  export-profile FILE  write the profile as CSV: "site,y", then one line per
                       site (in box-ball mode y is the cell, 0 or 1)
  export-sums FILE     write the sums of the last run as CSV: "tick,S", then
                       one line per tick since "Go"
  spacetime FILE       save the space-time diagram (the last 600 ticks) as PNG
  size FILE            print "size FILE = WIDTH x HEIGHT" of the picture FILE
  sweep BASE PARAM FROM TO STEP FILE
                       run BASE afresh for each value of PARAM from FROM to
                       TO by STEP, on all cores, until the pulse reaches site
                       25 or the sum blows up, a fault or 1000000 steps end it;
                       print "sweep PARAM VALUE = STEPS END" per value and
                       write FILE: "#" lines naming BASE and every fixed
                       parameter, "value,steps,end", one line per value.
                       END: arrival, limit, blowup or fault. BASE: dettime,
                       dettime2 (the travel-time set-ups), 1 ... 16 (an
                       EXAMPLES item), current (a copy of this laboratory).
                       PARAM: height1, height2 (first and second stick, in
                       hundredths; the arrival threshold follows height1),
                       a, b, c, k, n, points, steps
  export-tracks FILE   write the soliton tracks of the run so far as CSV:
                       "track,first_step,last_step,amplitude,speed,collisions",
                       then one line per track (speed in sites per step,
                       nan when unknown; in box-ball mode the amplitude is
                       the block's length)
  export-spacetime FILE
                       write the space-time matrix as CSV: "step,0,1,...",
                       then one line per recorded tick since "Go": its step
                       and its N values (the whole run, up to 160 MiB of
                       values: 105,280 ticks at N = 199; beyond it the last)
  row TEXT             set the box-ball cells from TEXT and N to its length,
                       then preview them as a pattern does; TEXT is a row of
                       0 and 1 (or . and o) or run lengths "runs:2,2,2,1,2"
                       (balls first); a TEXT that is no row is a script error

A NAME is a control's designer name (Button7, Edit21) or one of the
readable names of the list of controls below (Go, Points); click with the
name of an example (SixSolitons, "4) Make 6 solitons") selects that example.

print takes a ModelState field (profile, coefA, ...), a control's text or
caption (Edit21, Label5, Button7, GroupBox5, Smoosing1), NAME.visible,
NAME.enabled, NAME.checked, NAME.index (radio group), NAME.position
(up-down), Timer1.enabled, Timer1.interval (also Timer2), Series7 and
Series7.count, and for the box-ball row: balls (its ball count) and solitons
(its soliton content, ascending, space separated; nothing after "= " for
a row without balls; read as a ring while "Periodic row" is checked, and
"none: REASON" for a ring that has none).

click, type, keys, clear, select and spin on a disabled or hidden control
do nothing and print "ignored: NAME is disabled" (or "is hidden").
A message box prints "message: CAPTION: TEXT" and is answered with OK; a
modal window such as "About" prints "window: CAPTION" and is closed at once;
a file dialog prints "dialog: CAPTION" and is cancelled.
Numbers in the CSV files are the shortest text that reads back to the same
double, so numpy.loadtxt(FILE, delimiter=",", skiprows=1) gets them exactly.
)";
}

}  // namespace lattirune::batch
