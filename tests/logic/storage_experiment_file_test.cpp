// The experiment file: its JSON, what a written file looks like, and the
// refusal of every field that is missing, mistyped or out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "storage/experiment_file.h"
#include "storage/json_text.h"

namespace lattirune {
namespace {

// Sets the few fields that the tests look for and leaves the rest at their defaults, among them
// stopTick 180 and a first stick at site 10 with height 50. The searches and replacements below
// depend on those defaults. The profile and cells must each have pointCount entries, or the reader
// refuses the written file.
Experiment smallExperiment() {
    Experiment e;
    e.note = "two pulses";
    e.pointCount = 12;
    e.profile.assign(12, 0.0);
    e.profile[3] = 1.95;
    e.profile[7] = 0.1;
    e.cells.assign(12, 0);
    e.cells[2] = 1;
    return e;
}

TEST(JsonTextTest, NumbersAndStringsComeBackExactly) {
    // The values include a negative zero, numbers below the normal range down to the smallest a
    // double can hold, and the largest double, where a writer with too few digits or a careless
    // reader would change a bit.
    const double numbers[] = {0.1, -0.0, 1e-310, 4.9e-324, 1.7976931348623157e308, 2.25, -7.434939e12};
    for (const double x : numbers) {
        const json::ParseResult parsed = json::parse(json::number(x));
        ASSERT_TRUE(parsed.value.has_value()) << json::number(x) << ": " << parsed.error;
        const double y = parsed.value->number;
        // The bytes are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << json::number(x);
    }
    const std::string text =
        "say \"hi\"\\\n\ttab \x01 \u041a\u043e\u0440\u0442\u0435\u0432\u0435\u0433 \U0001F600";
    const json::ParseResult parsed = json::parse(json::quote(text));
    ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
    EXPECT_EQ(parsed.value->text, text);
    // A character above U+FFFF is escaped in JSON as two surrogates, which must join into one
    // character, and "\/" is a permitted spelling of a plain slash.
    EXPECT_EQ(json::parse(R"("\u00e9\ud83d\ude00\/")").value->text, "\u00e9\U0001F600/");
}

TEST(JsonTextTest, RefusalsSayWhereTheTextStopsBeingJson) {
    // Lines and columns count from 1 and give the place where the reader gave up. A repeated
    // member is noticed once its name has been read: the second "a" fills columns 10 to 12, so
    // column 13 is reported. A lone surrogate is likewise reported behind its escape. The bytes C0
    // AF are an overlong spelling of a slash, which UTF-8 forbids.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"a\": 1,\n \"b\": }", "line 2, column 7: unexpected character '}'"},
        {"{\"a\": 1, \"a\": 2}", "line 1, column 13: the member \"a\" appears twice"},
        {"[1, 2", "line 1, column 6: ',' or ']' is missing"},
        {"01", "line 1, column 2: a number starts with 0"},
        {"1e999", "line 1, column 1: the number 1e999 is beyond the range of a double"},
        {"\"\\ud800\"", "line 1, column 8: a lone surrogate in \\u"},
        {"\"\xff\"", "line 1, column 2: the text is not UTF-8"},
        {"\"\xc0\xaf\"", "line 1, column 2: the text is not UTF-8"},
        {"{} x", "line 1, column 4: more text after the value"},
        {"", "line 1, column 1: a value is missing"},
        {"NaN", "line 1, column 1: unexpected character 'N'"},
        // What comes from the file is shown escaped: a raw byte that is not
        // UTF-8, or a NUL, would break the message box that shows it.
        {"\xEF\xBB\xBF{}", "line 1, column 1: unexpected character '\\xef'"},
        {"\x01", "line 1, column 1: unexpected character '\\x01'"},
        {"\"\\\xff\"", "line 1, column 4: unknown escape \\\\xff"},
        {"{\"a\\u0000b\": 1, \"a\\u0000b\": 2}", "line 1, column 27: the member \"a\\x00b\" appears twice"},
    };
    for (const auto& c : cases) {
        const json::ParseResult parsed = json::parse(c.text);
        EXPECT_FALSE(parsed.value.has_value()) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
    // Lists may nest 64 deep and no deeper, which bounds the depth a file can ask of the reader.
    EXPECT_FALSE(json::parse(std::string(65, '[') + std::string(65, ']')).value.has_value());
    EXPECT_TRUE(json::parse(std::string(64, '[') + std::string(64, ']')).value.has_value());
}

// A number too small for a double is 0, as C's strtod reads it; too large
// is still refused.
TEST(JsonTextTest, NumbersBelowEveryDoubleReadAsZero) {
    // The exponent alone does not settle the size: 1000e-330 is 1e-327, still below the smallest
    // double, 4.9e-324, which is itself kept. The longest exponent here does not fit in a 64-bit
    // integer, so it must not be read as one that wraps round.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.0001e-330", 0.0},
        {"1000e-330", 0.0},
        {"2.5e-99999999999999999999", 0.0},
        {"4.9e-324", 4.9e-324},
    };
    for (const auto& c : cases) {
        const json::ParseResult parsed = json::parse(c.text);
        ASSERT_TRUE(parsed.value.has_value()) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.value->number, c.value) << c.text;
        // Underflow keeps the sign, so -1e-400 reads as -0.0, which the comparison above cannot
        // tell from 0.0.
        EXPECT_EQ(std::signbit(parsed.value->number), std::signbit(c.value)) << c.text;
    }
    // 0.0001e313 is 1e309, just over the largest double of about 1.8e308, although its leading
    // digits are small.
    for (const char* tooLarge : {"1e309", "0.0001e313", "-1e99999999999999999999"}) {
        const json::ParseResult parsed = json::parse(tooLarge);
        EXPECT_FALSE(parsed.value.has_value()) << tooLarge;
        EXPECT_NE(parsed.error.find("is beyond the range of a double"), std::string::npos) << parsed.error;
    }
}

// Every member is checked against all before it: with a list the check
// grows with the square of the keys, and 250000 keys took ten minutes.
TEST(JsonTextTest, AnObjectOfManyKeysIsReadAndItsRepeatFound) {
    std::string text = "{";
    // Each member ends with a comma, so the text can be closed in two ways: with a new name,
    // giving 250001 members, or with one already used in the middle.
    for (int i = 0; i < 250000; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
    const json::ParseResult distinct = json::parse(text + "\"last\": 1}");
    ASSERT_TRUE(distinct.value.has_value()) << distinct.error;
    EXPECT_EQ(distinct.value->members.size(), 250001u);
    const json::ParseResult repeated = json::parse(text + "\"k123456\": 1}");
    EXPECT_FALSE(repeated.value.has_value());
    EXPECT_NE(repeated.error.find("the member \"k123456\" appears twice"), std::string::npos)
        << repeated.error;
}

TEST(ExperimentFileTest, AWrittenFileIsReadableJson) {
    const std::string text = writeExperiment(smallExperiment());
    // The layout is checked along with the content: member order, indentation, and ten profile
    // values to a line, so the twelve values here take two lines.
    EXPECT_TRUE(text.starts_with("{\n  \"format\": \"lattirune experiment\",\n  \"version\": 1,\n")) << text;
    EXPECT_NE(text.find("\"note\": \"two pulses\""), std::string::npos);
    EXPECT_NE(text.find("\"model\": \"lattice\""), std::string::npos);
    EXPECT_NE(text.find("\"points\": 12,"), std::string::npos);
    EXPECT_NE(text.find("\"a\": 1,"), std::string::npos);
    EXPECT_NE(text.find("{\"site\": 10, \"height\": 50}"), std::string::npos);
    EXPECT_NE(text.find("\"profile\": [\n    0, 0, 0, 1.95, 0, 0, 0, 0.1, 0, 0,\n    0, 0\n  ],"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"cells\": \"001000000000\""), std::string::npos);
    const ExperimentReadResult read = readExperiment(text);
    ASSERT_TRUE(read.experiment.has_value()) << read.error;
    // Writing what was read gives the same text byte for byte, so no field is lost or changed on
    // the way through.
    EXPECT_EQ(writeExperiment(*read.experiment), text);
}

TEST(ExperimentFileTest, EachCorruptedFieldIsRefusedByName) {
    const std::string good = writeExperiment(smallExperiment());
    ASSERT_TRUE(readExperiment(good).experiment.has_value());
    // Each case changes one spot of a good file and names the field expected in the refusal.
    // Nested fields are given with their path, as in "builder.sticks[0].site". Missing members and
    // unknown ones are both refused, and a changed count is caught by comparing the profile and
    // cells with run.points. The last case breaks the JSON itself, so its message gives a position
    // and not a field.
    const struct {
        const char* from;
        const char* to;
        const char* error;  // the start of the message
    } cases[] = {
        {"\"format\": \"lattirune experiment\"", "\"format\": \"lattirune state\"",
         "field \"format\": expected"},
        {"\"version\": 1", "\"version\": 2", "field \"version\": the file has format version 2"},
        {"\"version\": 1", "\"version\": \"1\"", "field \"version\": expected a number, found a string"},
        {"  \"program\": \"Lattirune", "  \"programme\": \"Lattirune", "field \"program\": missing"},
        {"\"note\": \"two pulses\"", "\"note\": 2", "field \"note\": expected a string, found a number"},
        {"\"model\": \"lattice\"", "\"model\": \"bbox\"",
         "field \"model\": expected \"lattice\" or \"box-ball\""},
        {"\"points\": 12", "\"points\": 67108865",
         "field \"run.points\": 67108865 is outside 1 ... 67108864"},
        {"\"points\": 12", "\"points\": 12.5", "field \"run.points\": expected a whole number"},
        {"\"stepsPerTick\": 1", "\"stepsPerTick\": 3000000000",
         "field \"run.stepsPerTick\": 3000000000 is outside"},
        {"\"delayMs\": 5", "\"delayMs\": null", "field \"run.delayMs\": expected a number, found null"},
        {"\"trackInvariants\": false", "\"trackInvariants\": 0",
         "field \"run.trackInvariants\": expected true or false"},
        {"    \"stopTick\": 180,\n", "", "field \"run.stopTick\": missing"},
        {"\"stopTick\": 180,", "\"stopTick\": 180, \"speed\": 2,",
         "field \"run.speed\": is not part of an experiment"},
        {"\"a\": 1,", "\"a\": \"one\",", "field \"equation.a\": expected a number (or \"nan\""},
        {"\"a\": 1,", "\"a\": [1],", "field \"equation.a\": expected a number, found a list"},
        {"\"adjustFactor\": 1.1", "\"adjustFactor\": 1.5",
         "field \"equation.adjustFactor\": expected 1.01, 1.1 or 2"},
        {"\"smallC\": false", "\"smallC\": \"no\"", "field \"equation.smallC\": expected true or false"},
        {"\"example\": -1", "\"example\": 17", "field \"display.example\": 17 is outside -1 ... 16"},
        {"\"scale\": 100", "\"scale\": 1e10", "field \"display.scale\": 10000000000 is outside"},
        {"\"noiseSites\": 10", "\"noiseSites\": true", "field \"builder.noiseSites\": expected a number"},
        {"{\"site\": -1, \"height\": 0}\n", "{\"site\": -1, \"height\": 0}, {\"site\": 1, \"height\": 2}\n",
         "field \"builder.sticks\": expected 6 sticks, found 7"},
        {"{\"site\": 10, \"height\": 50}", "{\"site\": 40000, \"height\": 50}",
         "field \"builder.sticks[0].site\": 40000 is outside -32768 ... 32767"},
        {"{\"site\": 10, \"height\": 50}", "{\"site\": 10}", "field \"builder.sticks[0].height\": missing"},
        {"{\"site\": 10, \"height\": 50}", "{\"site\": 10, \"height\": 50, \"colour\": 1}",
         "field \"builder.sticks[0].colour\": is not part of an experiment"},
        {"\"carrierCapacity\": 0", "\"carrierCapacity\": -1",
         "field \"boxBall.carrierCapacity\": -1 is outside 0 ... 2147483647"},
        {"\"periodicRow\": false", "\"periodicRow\": 1",
         "field \"boxBall.periodicRow\": expected true or false"},
        {"0, 0, 0, 1.95,", "0, 0, 0, \"1.95\",", "field \"profile[3]\": expected a number (or \"nan\""},
        {"0, 0, 0, 1.95,", "0, 0, 1.95,", "field \"profile\": expected 12 values (run.points), found 11"},
        {"\"cells\": \"001000000000\"", "\"cells\": \"002000000000\"", "field \"cells\": cell 2 is '2'"},
        {"\"cells\": \"001000000000\"", "\"cells\": \"0010\"", "field \"cells\": expected 12 cells"},
        {"\"cells\": \"001000000000\"", "\"cells\": \"001000000000\",\n  \"extra\": 1",
         "field \"extra\": is not part of an experiment"},
        {"  \"equation\": {", "  \"equation\": 3, \"x\": {", "field \"equation\": expected an object"},
        {"\"note\": \"two pulses\",", "\"note\": \"two pulses\"",
         "not JSON at line 6, column 3: ',' or '}' is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = good;
        // The first match is the one replaced, so the search text has to pin down the place. The
        // text for an absent stick includes the line end, which picks the last of the six, as a
        // comma follows the others.
        const std::size_t at = text.find(c.from);
        // If the writer's layout changes, the case must stop here; otherwise the unchanged good
        // file would be read and the failure would point at the reader.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        const ExperimentReadResult read = readExperiment(text);
        EXPECT_FALSE(read.experiment.has_value());
        // Comparing the start only lets a message go on to explain what is allowed.
        EXPECT_TRUE(read.error.starts_with(c.error)) << read.error;
    }
    // Names and cells from the file are shown escaped, a NUL among them.
    std::string named = good;
    // The length 16 covers the search text with its comma. The escape reaches the file as six
    // characters and becomes a real NUL once parsed, so the name must be handled by its length and
    // not as a C string.
    named.replace(named.find("\"stopTick\": 180,"), 16, "\"stopTick\": 180, \"a\\u0000\": 1,");
    EXPECT_EQ(readExperiment(named).error, "field \"run.a\\x00\": is not part of an experiment");
    std::string cells = good;
    // Cells are counted in bytes: two zeros, the two bytes of the accented letter and eight zeros
    // make twelve. The length is therefore accepted and the refusal falls on cell 2, which holds
    // the letter's first byte.
    cells.replace(cells.find("\"001000000000\""), 14, "\"00\u00e900000000\"");  // \u00e9 is two bytes
    EXPECT_EQ(readExperiment(cells).error,
              "field \"cells\": cell 2 is '\\xc3'; every cell is 0 (empty) or 1 (a ball)");
    cells = good;
    cells.replace(cells.find("\"001000000000\""), 14, "\"0\\u00000000000000\"");
    EXPECT_EQ(readExperiment(cells).error,
              "field \"cells\": cell 1 is '\\x00'; every cell is 0 (empty) or 1 (a ball)");

    // Valid JSON of another kind gets the message for a foreign file, since a list has no "format"
    // member to look at.
    const ExperimentReadResult notAnObject = readExperiment("[1, 2]");
    EXPECT_EQ(notAnObject.error,
              "field \"format\": expected \"lattirune experiment\": this is not a Lattirune experiment");
}

// A list of millions in a file of 4 MB: counted for the message, kept only
// as far as a reader asks, so reading it needs no hundreds of megabytes.
TEST(ExperimentFileTest, AListOfMillionsIsCountedNotKept) {
    std::string list = "[";
    for (int i = 0; i < 2000000; ++i) list += i ? ",0" : "0";
    list += "]";
    // The second argument limits how many items of a list are kept. The length still counts all of
    // them, so an error message can state the true size.
    const json::ParseResult parsed = json::parse(list, 1024);
    ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
    EXPECT_EQ(parsed.value->length, 2000000u);
    EXPECT_EQ(parsed.value->items.size(), 1024u);
    // The limit counts items of the outer list: the number 1 and the inner list are kept, and 4 is
    // dropped.
    EXPECT_EQ(json::parse("[1, [2, 3], 4]", 2).value->items.size(), 2u);
    // Drops the closing bracket and appends a bad value behind two million good ones, far past the
    // 1024 that are kept.
    EXPECT_FALSE(json::parse(list.substr(0, list.size() - 1) + ",x]", 1024).value.has_value())
        << "a value after the kept ones is still checked";

    std::string text = writeExperiment(smallExperiment());
    // The offset 11 steps over the name, colon and space to the opening bracket. The replacement
    // then runs through the first closing bracket, which ends the profile because its values are
    // plain numbers.
    const std::size_t from = text.find("\"profile\": [") + 11;
    text.replace(from, text.find(']', from) + 1 - from, list);
    EXPECT_EQ(readExperiment(text).error,
              "field \"profile\": expected 12 values (run.points), found 2000000");
}

// Editors on some systems start UTF-8 files with a byte-order mark.
TEST(ExperimentFileTest, AByteOrderMarkIsSkipped) {
    const std::string text = writeExperiment(smallExperiment());
    // The mark is removed by readExperiment, not by the JSON parser, which refuses it as an
    // unexpected character.
    const ExperimentReadResult read = readExperiment("\xEF\xBB\xBF" + text);
    ASSERT_TRUE(read.experiment.has_value()) << read.error;
    EXPECT_EQ(writeExperiment(*read.experiment), text);
    // Only at the start, and only whole.
    EXPECT_FALSE(readExperiment("\xEF\xBB" + text).experiment.has_value());
    // One mark is removed and no more, so a second one reaches the parser and is refused there.
    EXPECT_FALSE(readExperiment("\xEF\xBB\xBF\xEF\xBB\xBF" + text).experiment.has_value());
}

TEST(ExperimentFileTest, TheCommentLineNamesEveryParameter) {
    Experiment e = smallExperiment();
    // These are values that plain formatting easily loses: the sign of a zero, and a NaN, which
    // has to be written as a word. The coefficient b is listed even with the small-c form switched
    // on.
    e.coefB = -0.0;
    e.baselineOffset = std::nan("");
    e.smallCMode = true;
    const std::string line = experimentCommentLine(e);
    EXPECT_TRUE(line.starts_with("# Lattirune ")) << line;
    // The sticks close the line as site:height pairs, six of them, with absent ones written out as
    // -1:0.
    EXPECT_TRUE(line.ends_with(", sticks=10:50 -1:0 -1:0 -1:0 -1:0 -1:0\n")) << line;
    // The first line break found must be the last character; one in the middle would leave the
    // rest without its leading "#".
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    for (const char* part :
         {", lattice, points=12, stepsPerTick=1, delayMs=5, stopTick=180,", " a=1, b=-0, c=0.612,",
          " smallC=yes, n=21, k=20,", " adjustFactor=1.1,", " baseline=nan,", " noiseSites=10,"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
}

}  // namespace
}  // namespace lattirune
