/*
 * Turns an Experiment into JSON text, reads such text back with full checking, and sums up its
 * settings in a single comment line. One table of fields drives all three jobs, while the stick
 * set, profile, cells and note are handled by hand beside it. Reading parses the text to a tree
 * and then fills an Experiment step by step; the first problem is thrown as a FieldError, which
 * readExperiment turns into the error text of its result. The order of reading matters: format and
 * version come before everything else, and run.points must be known before the profile and cells
 * can be measured against it.
 */
#include "storage/experiment_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "lattirune/version.h"
#include "storage/json_text.h"

namespace lattirune {

namespace {

using json::Value;

// One number or switch of a group of the file, and where it lives in an
// Experiment. The writer, the reader and the comment line all go by this
// table, so the three cannot disagree about a field.
struct Field {
    enum class Kind { Whole, Real, Flag };
    const char* group;
    const char* key;
    Kind kind;
    // Only the pointer that kind names is set; the other two stay null and must not be followed,
    // so code switches on kind before it touches one.
    std::int32_t Experiment::*whole = nullptr;
    double Experiment::*real = nullptr;
    bool Experiment::*flag = nullptr;
    // The default limits span exactly the 32-bit range. A row may narrow them but not widen them,
    // since readField casts the checked number to std::int32_t.
    std::int64_t minimum = INT32_MIN;  // whole numbers only
    std::int64_t maximum = INT32_MAX;
};

constexpr Field whole(const char* group, const char* key, std::int32_t Experiment::*member,
                      std::int64_t minimum = INT32_MIN, std::int64_t maximum = INT32_MAX) {
    return {group, key, Field::Kind::Whole, member, nullptr, nullptr, minimum, maximum};
}
constexpr Field real(const char* group, const char* key, double Experiment::*member) {
    return {group, key, Field::Kind::Real, nullptr, member, nullptr};
}
constexpr Field flag(const char* group, const char* key, bool Experiment::*member) {
    return {group, key, Field::Kind::Flag, nullptr, nullptr, member};
}

// The most sites a laboratory has (run.points), so the longest list a file holds.
constexpr std::size_t kLongestList = kLargestRing;

// The order of the group objects in the written text, and the order in which they are read and so
// reported on. A field whose group is missing here would be neither written nor read, though the
// comment line would still show it.
constexpr const char* kGroups[] = {"run", "equation", "display", "builder", "boxBall"};

// Rows of one group are written in table order, and the comment line follows the whole table. Each
// row is also a required member: adding one makes files without it fail as "missing", so it calls
// for a thought about the format version.
const Field kFields[] = {
    whole("run", "points", &Experiment::pointCount, 1, std::int64_t(kLongestList)),
    whole("run", "stepsPerTick", &Experiment::stepsPerTick),
    whole("run", "delayMs", &Experiment::tickInterval),
    whole("run", "stopTick", &Experiment::stopTick),
    flag("run", "trackInvariants", &Experiment::trackInvariants),
    flag("run", "arrivalWatch", &Experiment::arrivalWatch),
    real("equation", "a", &Experiment::coefA),
    real("equation", "b", &Experiment::coefB),
    real("equation", "c", &Experiment::coefC),
    flag("equation", "smallC", &Experiment::smallCMode),
    whole("equation", "n", &Experiment::nDivisor),
    whole("equation", "k", &Experiment::kExponent),
    flag("equation", "dropA", &Experiment::dropA),
    flag("equation", "dropB", &Experiment::dropB),
    flag("equation", "dropC", &Experiment::dropC),
    flag("equation", "allowNegative", &Experiment::allowNegative),
    flag("equation", "flowReversed", &Experiment::flowReversed),
    real("equation", "adjustFactor", &Experiment::adjustFactor),
    whole("display", "scale", &Experiment::verticalScale),
    real("display", "baseline", &Experiment::baselineOffset),
    flag("display", "showGraphAy", &Experiment::showLogGraph),
    whole("display", "example", &Experiment::exampleIndex, -1, 16),
    real("builder", "constLevel", &Experiment::constLevel),
    real("builder", "stepLevel", &Experiment::stepLevel),
    real("builder", "noiseAmplitude", &Experiment::randomAmplitude),
    whole("builder", "noiseSites", &Experiment::randomCount),
    flag("boxBall", "periodicRow", &Experiment::periodicRow),
    whole("boxBall", "carrierCapacity", &Experiment::carrierCapacity, 0, INT32_MAX),
};

// Every name allowed at the root. A new group has to be added here as well as to kGroups, or the
// reader would refuse what writeExperiment produces.
constexpr const char* kTopLevel[] = {"format",   "version", "program", "note",    "model",   "run",
                                     "equation", "display", "builder", "boxBall", "profile", "cells"};

// A real as JSON, or as one of the strings JSON has in place of NaN and the
// infinities.
std::string realText(double value) {
    if (std::isnan(value)) return "\"nan\"";
    if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
    return json::number(value);
}

// The same without quotes, for the comment line.
std::string plainReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return json::number(value);
}

// The value as it stands after the colon in the JSON. Flags leave the switch and are handled by
// the final return, so every path returns a value.
std::string fieldText(const Field& field, const Experiment& e) {
    switch (field.kind) {
        case Field::Kind::Whole:
            return std::to_string(e.*field.whole);
        case Field::Kind::Real:
            return realText(e.*field.real);
        case Field::Kind::Flag:
            break;
    }
    return e.*field.flag ? "true" : "false";
}

// --- Reading ---------------------------------------------------------------------------

// The first problem of a file: which field, and what is wrong with it.
struct FieldError : std::runtime_error {
    // A member's name comes from the file and may hold anything a JSON
    // string can, a NUL included.
    FieldError(const std::string& field, const std::string& what)
        : std::runtime_error("field \"" + json::shown(field) + "\": " + what) {}
};

std::string found(const Value& value) { return std::string("found ") + json::describe(value.kind); }

// An empty path stands for the root, which makes the name in the error "version" rather than
// ".version"; inside a group it becomes, say, "run.points".
const Value& member(const Value& object, const std::string& path, const char* key) {
    const Value* value = object.find(key);
    const std::string name = path.empty() ? key : path + "." + key;
    if (!value) throw FieldError(name, "missing");
    return *value;
}

// Reports the first unknown member in the order of the object's member list. It says nothing about
// absent ones; those are caught by member().
void onlyKnownMembers(const Value& object, const std::string& path, const std::vector<std::string>& known) {
    for (const json::Member& m : object.members) {
        if (std::find(known.begin(), known.end(), m.key) == known.end()) {
            throw FieldError(path.empty() ? m.key : path + "." + m.key, "is not part of an experiment");
        }
    }
}

// Hands back the value it was given, so that a lookup, a kind check and the use of the result fit
// in one expression.
const Value& expectKind(const Value& value, Value::Kind kind, const std::string& name) {
    if (value.kind != kind)
        throw FieldError(name, std::string("expected ") + json::describe(kind) + ", " + found(value));
    return value;
}

// A whole number as people write it: 3000000000, not 3e+09.
std::string wholeText(double v) {
    // The bound lies a little below 2^63 (about 9.22e18), so the cast cannot overflow. Larger
    // values fall through to the general number text.
    return std::abs(v) < 9e18 ? std::to_string(std::int64_t(v)) : json::number(v);
}

std::int64_t readWhole(const Value& value, const std::string& name, std::int64_t minimum,
                       std::int64_t maximum) {
    expectKind(value, Value::Kind::Number, name);
    const double v = value.number;
    // Judged by value, not spelling: 2.0 passes as 2, while 2.5 does not. NaN differs from itself
    // and is refused here too; an infinity equals its own truncation and is left to the range
    // check.
    if (std::trunc(v) != v) throw FieldError(name, "expected a whole number, found " + json::number(v));
    // The comparison is made in double and must precede the cast, which is undefined for a value
    // out of range. Limits up to 2^53 in size convert exactly, so both ends are inclusive without
    // rounding.
    if (v < double(minimum) || v > double(maximum)) {
        throw FieldError(name, wholeText(v) + " is outside " + std::to_string(minimum) + " ... " +
                                   std::to_string(maximum));
    }
    return std::int64_t(v);
}

// The inverse of realText. The three strings must match exactly, so "NaN" or "+inf" is an error,
// and an ordinary number gets no range check.
double readReal(const Value& value, const std::string& name) {
    if (value.kind == Value::Kind::String) {
        if (value.text == "nan") return std::nan("");
        if (value.text == "inf") return HUGE_VAL;
        if (value.text == "-inf") return -HUGE_VAL;
        throw FieldError(name, "expected a number (or \"nan\", \"inf\", \"-inf\"), found the string " +
                                   json::quote(value.text));
    }
    if (value.kind != Value::Kind::Number) throw FieldError(name, "expected a number, " + found(value));
    return value.number;
}

// Fills one member of e, or throws with the earlier members already filled; that half-read
// Experiment is dropped as the exception leaves readChecked.
void readField(const Field& field, const Value& group, Experiment& e) {
    const std::string name = std::string(field.group) + "." + field.key;
    const Value& value = member(group, field.group, field.key);
    switch (field.kind) {
        case Field::Kind::Whole:
            e.*field.whole = std::int32_t(readWhole(value, name, field.minimum, field.maximum));
            break;
        case Field::Kind::Real:
            e.*field.real = readReal(value, name);
            break;
        case Field::Kind::Flag:
            e.*field.flag = expectKind(value, Value::Kind::Bool, name).boolean;
            break;
    }
}

void readSticks(const Value& builder, Experiment& e) {
    const Value& sticks =
        expectKind(member(builder, "builder", "sticks"), Value::Kind::Array, "builder.sticks");
    // length counts all elements in the file, even those the parser did not keep. Demanding the
    // size of the array here is what keeps the index k below within stickSite and stickHeight.
    if (sticks.length != e.stickSite.size()) {
        throw FieldError("builder.sticks", "expected 6 sticks, found " + std::to_string(sticks.length));
    }
    for (std::size_t k = 0; k < sticks.items.size(); ++k) {
        const std::string path = "builder.sticks[" + std::to_string(k) + "]";
        const Value& stick = expectKind(sticks.items[k], Value::Kind::Object, path);
        // Done before the two reads, unlike in the groups: a stick with "hight" is reported for
        // that unknown name, not for a missing "height".
        onlyKnownMembers(stick, path, {"site", "height"});
        e.stickSite[k] =
            std::int16_t(readWhole(member(stick, path, "site"), path + ".site", INT16_MIN, INT16_MAX));
        e.stickHeight[k] =
            std::int32_t(readWhole(member(stick, path, "height"), path + ".height", INT32_MIN, INT32_MAX));
    }
}

Experiment readChecked(const Value& root) {
    // Looked up with find instead of member(), so that an absent, non-string or different format
    // all give the same answer: this is some other JSON.
    const Value* format = root.find("format");
    if (!format || format->kind != Value::Kind::String || format->text != kExperimentFormat) {
        throw FieldError("format", "expected \"" + std::string(kExperimentFormat) +
                                       "\": this is not a Lattirune experiment");
    }
    // Settled before the remaining fields, since a later format may have other fields and would
    // otherwise be reported as a damaged file. With kExperimentVersion at 1, only version 1 gets
    // through.
    const std::int64_t version = readWhole(member(root, "", "version"), "version", 1, INT32_MAX);
    if (version > kExperimentVersion) {
        throw FieldError("version", "the file has format version " + std::to_string(version) +
                                        ", written by a later Lattirune; this one reads version " +
                                        std::to_string(kExperimentVersion));
    }
    Experiment e;
    // The program name has to be there and be a string, but its text is not compared or stored.
    expectKind(member(root, "", "program"), Value::Kind::String, "program");
    e.note = expectKind(member(root, "", "note"), Value::Kind::String, "note").text;
    const Value& model = expectKind(member(root, "", "model"), Value::Kind::String, "model");
    if (model.text != "lattice" && model.text != "box-ball") {
        throw FieldError("model", "expected \"lattice\" or \"box-ball\", found " + json::quote(model.text));
    }
    e.boxBallMode = model.text == "box-ball";

    for (const char* group : kGroups) {
        const Value& object = expectKind(member(root, "", group), Value::Kind::Object, group);
        std::vector<std::string> known;
        for (const Field& field : kFields) {
            // Wrapping one side in a string_view compares the characters; two bare const char
            // pointers would compare addresses.
            if (std::string_view(field.group) != group) continue;
            known.push_back(field.key);
            readField(field, object, e);
        }
        // The sticks are an array of pairs, which a Field cannot describe. They are added by hand
        // here, in writeExperiment and in experimentCommentLine, and the three must be changed
        // together.
        if (std::string_view(group) == "builder") {
            known.push_back("sticks");
            readSticks(object, e);
        }
        onlyKnownMembers(object, group, known);
    }
    // An exact comparison of doubles: "1.1" and "1.10" both read as the same double as the
    // constant, but 1.1000001 is refused, and so is NaN, which equals nothing.
    if (std::find(kExperimentAdjustFactors.begin(), kExperimentAdjustFactors.end(), e.adjustFactor) ==
        kExperimentAdjustFactors.end()) {
        throw FieldError("equation.adjustFactor",
                         "expected 1.01, 1.1 or 2, found " + plainReal(e.adjustFactor));
    }

    const std::size_t n = std::size_t(e.pointCount);
    const Value& profile = expectKind(member(root, "", "profile"), Value::Kind::Array, "profile");
    // n is between 1 and kLongestList by the limits of run.points, and the parser keeps that many
    // items. Once the lengths agree, items[i] exists for each i below n. The check also precedes
    // the reserve, so a large run.points with a short profile reserves nothing.
    if (profile.length != n) {
        throw FieldError("profile", "expected " + std::to_string(n) + " values (run.points), found " +
                                        std::to_string(profile.length));
    }
    e.profile.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        e.profile.push_back(readReal(profile.items[i], "profile[" + std::to_string(i) + "]"));

    const Value& cells = expectKind(member(root, "", "cells"), Value::Kind::String, "cells");
    // The size is in bytes, so a character outside ASCII counts as several cells.
    if (cells.text.size() != n) {
        throw FieldError("cells", "expected " + std::to_string(n) + " cells (run.points), found " +
                                      std::to_string(cells.text.size()));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c = cells.text[i];
        if (c != '0' && c != '1') {
            throw FieldError("cells", "cell " + std::to_string(i) + " is '" + json::shown(std::string(1, c)) +
                                          "'; every cell is 0 (empty) or 1 (a ball)");
        }
        e.cells.push_back(std::uint8_t(c - '0'));
    }
    // Checked last, so a misspelt field is reported as the missing one.
    onlyKnownMembers(root, "", std::vector<std::string>(std::begin(kTopLevel), std::end(kTopLevel)));
    return e;
}

}  // namespace

// Checks nothing itself: profile and cells must hold pointCount values each, and the fields must
// lie within their limits, or readExperiment will refuse the text.
std::string writeExperiment(const Experiment& e) {
    std::string out = "{\n";
    out += "  \"format\": " + json::quote(kExperimentFormat) + ",\n";
    out += "  \"version\": " + std::to_string(kExperimentVersion) + ",\n";
    out += "  \"program\": " + json::quote(std::string("Lattirune ") + kVersion) + ",\n";
    out += "  \"note\": " + json::quote(e.note) + ",\n";
    out += std::string("  \"model\": ") + (e.boxBallMode ? "\"box-ball\"" : "\"lattice\"") + ",\n";
    for (const char* group : kGroups) {
        out += std::string("  \"") + group + "\": {";
        // The first member gets only a line break and later ones a comma as well, so no comma
        // trails. The sticks below start with a comma, which relies on the builder group having at
        // least one table row.
        const char* separator = "\n";
        for (const Field& field : kFields) {
            if (std::string_view(field.group) != group) continue;
            out += separator;
            out += std::string("    \"") + field.key + "\": " + fieldText(field, e);
            separator = ",\n";
        }
        if (std::string_view(group) == "builder") {
            out += ",\n    \"sticks\": [";
            for (std::size_t k = 0; k < e.stickSite.size(); ++k) {
                out += k ? ",\n      " : "\n      ";
                out += "{\"site\": " + std::to_string(e.stickSite[k]) +
                       ", \"height\": " + std::to_string(e.stickHeight[k]) + "}";
            }
            out += "\n    ]";
        }
        out += "\n  },\n";
    }
    out += "  \"profile\": [";
    for (std::size_t i = 0; i < e.profile.size(); ++i) {
        // Ten values a line keeps a profile of 199 sites readable.
        out += i == 0 ? "\n    " : i % 10 == 0 ? ",\n    " : ", ";
        out += realText(e.profile[i]);
    }
    out += e.profile.empty() ? "],\n" : "\n  ],\n";
    out += "  \"cells\": \"";
    // Any cell other than 0 is written as 1.
    for (const std::uint8_t cell : e.cells) out += cell ? '1' : '0';
    out += "\"\n}\n";
    return out;
}

ExperimentReadResult readExperiment(std::string_view text) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ExperimentReadResult result;
    // No list of an experiment is longer than the largest profile: the
    // values after that are read and counted, not kept, so a file of a
    // list of millions costs no more memory than a whole experiment.
    json::ParseResult parsed = json::parse(text, kLongestList);
    if (!parsed.value) {
        result.error = "not JSON at " + parsed.error;
        return result;
    }
    // The experiment is set only when readChecked returns, so a failed read leaves it empty with
    // the error filled in. Exceptions other than FieldError pass on to the caller.
    try {
        result.experiment = readChecked(*parsed.value);
    } catch (const FieldError& error) {
        result.error = error.what();
    }
    return result;
}

// Keys appear without their group, as in "points=30, stepsPerTick=1", so they should stay distinct
// across groups. Sticks are site:height pairs parted by spaces, such as "10:50 -1:0". The note is
// left out; being free text, it could break the single line.
std::string experimentCommentLine(const Experiment& e) {
    std::string out = std::string("# Lattirune ") + kVersion + (e.boxBallMode ? ", box-ball" : ", lattice");
    for (const Field& field : kFields) {
        out += ", ";
        out += field.key;
        out += '=';
        switch (field.kind) {
            case Field::Kind::Whole:
                out += std::to_string(e.*field.whole);
                break;
            case Field::Kind::Real:
                out += plainReal(e.*field.real);
                break;
            case Field::Kind::Flag:
                out += e.*field.flag ? "yes" : "no";
                break;
        }
    }
    out += ", sticks=";
    for (std::size_t k = 0; k < e.stickSite.size(); ++k) {
        if (k) out += ' ';
        out += std::to_string(e.stickSite[k]) + ':' + std::to_string(e.stickHeight[k]);
    }
    out += '\n';
    return out;
}

}  // namespace lattirune
