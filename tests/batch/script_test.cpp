/*
 * Follows a script through the three steps it takes before it runs: splitWords cuts one line into
 * words, parseScript turns the whole text into commands, and checkScript holds those commands
 * against a window's controls. Each step has a table of inputs with the exact message expected, so
 * a reworded message has to be changed here too. A parse error ends a script's way: no commands
 * are left to check. The last step needs no real window, because FakeWindow answers the few
 * questions the checker asks, and it also writes into the commands what each printed name means.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch/model_fields.h"
#include "batch/script_checker.h"
#include "batch/script_lexer.h"
#include "batch/script_parser.h"
#include "case_names.h"

namespace lattirune::batch {
namespace {

using Words = std::vector<std::string>;

// --- Lexer ---------------------------------------------------------------------

struct LexCase {
    std::string line;
    // Left empty in the rows that expect an error, where it is not compared.
    Words words;
    // Empty when the line must split without a problem.
    std::string error;
};

class SplitWords : public ::testing::TestWithParam<LexCase> {};

TEST_P(SplitWords, GivesTheWordsOrTheProblem) {
    const LexCase& c = GetParam();
    const LexedLine lexed = splitWords(c.line);
    // Compared in both kinds of row, so a good line that reports a problem fails here even if its
    // words are right.
    EXPECT_EQ(lexed.error, c.error) << "line: " << c.line;
    // After an error the content of words is left open: the table does not say whether the words
    // before the bad one are kept.
    if (c.error.empty()) {
        EXPECT_EQ(lexed.words, c.words) << "line: " << c.line;
    }
}

// The rows fix the quoting rules. A # starts a comment only as the first thing on a line, so the
// #5 in "type Edit21 #5" is a word. Inside quotes a backslash escapes a quote or another backslash
// and otherwise stands for itself, which lets "C:\shots\a.png" through unchanged. In "escaped
// end\" the last quote is therefore text and the word never closes. A pair of quotes with nothing
// between them still gives a word, an empty one, and a carriage return at the end counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWords,
    ::testing::Values(LexCase{"", {}, ""}, LexCase{"   \t  ", {}, ""}, LexCase{"# a comment", {}, ""},
                      LexCase{"   # indented comment \"unclosed", {}, ""},
                      LexCase{"click Button7", {"click", "Button7"}, ""},
                      LexCase{"  click\tButton7   ", {"click", "Button7"}, ""},
                      LexCase{"click Button7\r", {"click", "Button7"}, ""},
                      LexCase{"type Edit21 #5", {"type", "Edit21", "#5"}, ""},
                      LexCase{"type Edit1 \"two words\"", {"type", "Edit1", "two words"}, ""},
                      LexCase{"type Edit1 \"\"", {"type", "Edit1", ""}, ""},
                      LexCase{R"(type Edit1 "say \"hi\"")", {"type", "Edit1", "say \"hi\""}, ""},
                      LexCase{R"(type Edit1 "back\\slash")", {"type", "Edit1", "back\\slash"}, ""},
                      LexCase{R"(type Edit1 "ends in \\")", {"type", "Edit1", "ends in \\"}, ""},
                      LexCase{R"(screenshot "C:\shots\a.png")", {"screenshot", "C:\\shots\\a.png"}, ""},
                      LexCase{R"(screenshot C:\shots\a.png)", {"screenshot", "C:\\shots\\a.png"}, ""},
                      LexCase{"type Edit1 \"\xD0\xA1 x\"", {"type", "Edit1", "\xD0\xA1 x"}, ""},
                      LexCase{"type Edit1 \"open", {}, "unterminated quote"},
                      LexCase{R"(type Edit1 "escaped end\")", {}, "unterminated quote"},
                      LexCase{"type Edit1 \"a\"b", {}, "a closing quote must end the word"},
                      LexCase{"type Edit1 a\"b\"", {}, "a quote may only open a word"}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

// --- Parser --------------------------------------------------------------------

struct ParseError {
    std::string script;
    int line;
    std::string what;
};

class ParseErrors : public ::testing::TestWithParam<ParseError> {};

TEST_P(ParseErrors, NameTheLineAndTheProblem) {
    const ParseError& c = GetParam();
    const ParsedScript parsed = parseScript(c.script);
    // Must be an ASSERT: the lines below read through the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(parsed.error.has_value()) << c.script;
    EXPECT_EQ(parsed.error->line, c.line) << c.script;
    EXPECT_EQ(parsed.error->what, c.what) << c.script;
    EXPECT_TRUE(parsed.commands.empty()) << "nothing of a bad script may be kept";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ParseErrors,
    ::testing::Values(ParseError{"click Button7\n\nfrobnicate\n", 3, "unknown command \"frobnicate\""},
                      ParseError{"Click Button7", 1, "unknown command \"Click\""},
                      ParseError{"click", 1, "missing argument; usage: click NAME"},
                      ParseError{"click Button7 Button2", 1, "too many arguments; usage: click NAME"},
                      ParseError{"type Edit21", 1, "missing argument; usage: type NAME TEXT"},
                      ParseError{"keys Edit21 4 5", 1, "too many arguments; usage: keys NAME TEXT"},
                      ParseError{"clear", 1, "missing argument; usage: clear NAME"},
                      ParseError{"select RadioGroup5", 1, "missing argument; usage: select NAME INDEX"},
                      ParseError{"select RadioGroup5 -1", 1, "INDEX \"-1\" is not a whole number from 0"},
                      ParseError{"select RadioGroup5 two", 1, "INDEX \"two\" is not a whole number from 0"},
                      ParseError{"spin UpDown3 sideways", 1,
                                 "spin direction \"sideways\" is neither up nor down"},
                      ParseError{"spin UpDown3", 1, "missing argument; usage: spin NAME up|down"},
                      ParseError{"mouse 10", 1, "missing argument; usage: mouse X Y"},
                      ParseError{"mouse 10 1.5", 1, "Y \"1.5\" is not a whole number from 0"},
                      ParseError{"pixel x 3", 1, "X \"x\" is not a whole number from 0"},
                      ParseError{"tick 3x", 1, "COUNT \"3x\" is not a whole number from 0"},
                      ParseError{"tick +3", 1, "COUNT \"+3\" is not a whole number from 0"},
                      ParseError{"tick 99999999999", 1, "COUNT \"99999999999\" is not a whole number from 0"},
                      ParseError{"tick 1 2", 1, "too many arguments; usage: tick [COUNT]"},
                      ParseError{"timer", 1, "missing argument; usage: timer Timer1|Timer2 [COUNT]"},
                      ParseError{"timer Timer3", 1, "unknown timer \"Timer3\" (Timer1 or Timer2)"},
                      ParseError{"timer Timer2 many", 1, "COUNT \"many\" is not a whole number from 0"},
                      ParseError{"print", 1, "missing argument; usage: print NAME ..."},
                      ParseError{"screenshot", 1, "missing argument; usage: screenshot FILE"},
                      ParseError{"screenshot \"\"", 1, "empty FILE"},
                      ParseError{"close now", 1, "too many arguments; usage: close"},
                      ParseError{"close\n# fine\n\ntick\n", 4, "nothing may follow close (line 1)"},
                      ParseError{"tick\ntype Edit1 \"x", 2, "unterminated quote"}),
    [](const auto& info) { return caseName(info.index, info.param.script); });

TEST(ParseScript, ReadsEveryCommandWithItsArguments) {
    const ParsedScript parsed = parseScript(
        "# a run\n"
        "click Button7\n"
        "type Edit21 \"4 5\"\n"
        "keys Edit12 12\n"
        "clear Edit1\n"
        "select RadioGroup5 15\n"
        "spin UpDown3 up\n"
        "spin UpDown3 down\n"
        "mouse 12 290\n"
        "tick\n"
        "tick 10000\n"
        "timer Timer2\n"
        "timer Timer1 0\n"
        "print coefA Edit21.visible\n"
        "pixel 0 299\n"
        "screenshot shot.png\n"
        "close\n");
    // The streamed part is evaluated only when the assertion fails, and then the error is there to
    // be read.
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
    const std::vector<Command>& c = parsed.commands;
    ASSERT_EQ(c.size(), 16u);

    EXPECT_EQ(c[0].op, Op::Click);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].name, "Button7");
    EXPECT_EQ(c[1].op, Op::Type);
    // The quotes are gone and the blank between them is kept, so this is one argument.
    EXPECT_EQ(c[1].text, "4 5");
    EXPECT_EQ(c[2].op, Op::Keys);
    // Digits given to keys stay text; they are not read as a number.
    EXPECT_EQ(c[2].text, "12");
    EXPECT_EQ(c[3].op, Op::Clear);
    EXPECT_EQ(c[4].op, Op::Select);
    // The INDEX of select travels in count, the field that tick and timer use for their number of
    // ticks.
    EXPECT_EQ(c[4].count, 15);
    EXPECT_TRUE(c[5].up);
    EXPECT_FALSE(c[6].up);
    EXPECT_EQ(c[7].op, Op::Mouse);
    EXPECT_EQ(c[7].x, 12);
    EXPECT_EQ(c[7].y, 290);
    EXPECT_EQ(c[8].op, Op::Tick);
    // tick is stored with the name Timer1 filled in, and a missing COUNT becomes 1.
    EXPECT_EQ(c[8].name, "Timer1");
    EXPECT_EQ(c[8].count, 1);
    EXPECT_EQ(c[9].count, 10000);
    EXPECT_EQ(c[10].op, Op::Timer);
    EXPECT_EQ(c[10].name, "Timer2");
    EXPECT_EQ(c[10].count, 1);
    EXPECT_EQ(c[11].name, "Timer1");
    // A written 0 is kept; only a missing COUNT turns into 1.
    EXPECT_EQ(c[11].count, 0);
    EXPECT_EQ(c[12].op, Op::Print);
    ASSERT_EQ(c[12].items.size(), 2u);
    // The label is the word as the script has it, property included. Splitting it into a control
    // and a property is left to checkScript.
    EXPECT_EQ(c[12].items[1].label, "Edit21.visible");
    EXPECT_EQ(c[13].op, Op::Pixel);
    EXPECT_EQ(c[13].y, 299);
    // screenshot keeps its file in name, where other commands keep a control.
    EXPECT_EQ(c[14].name, "shot.png");
    EXPECT_EQ(c[15].op, Op::Close);
    EXPECT_EQ(c[15].line, 17);
}

TEST(ParseScript, TakesWindowsLineEndsAndAMissingLastNewline) {
    const ParsedScript parsed = parseScript("tick 2\r\n\r\nprint coefA\r\nclose");
    ASSERT_FALSE(parsed.error.has_value());
    ASSERT_EQ(parsed.commands.size(), 3u);
    EXPECT_EQ(parsed.commands[1].line, 3);
    EXPECT_EQ(parsed.commands[1].items[0].label, "coefA");
    EXPECT_EQ(parsed.commands[2].line, 4);
}

// A script with nothing to do is sound, not an error, whether it is empty, blank or all comments.
TEST(ParseScript, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        const ParsedScript parsed = parseScript(text);
        EXPECT_FALSE(parsed.error.has_value()) << text;
        EXPECT_TRUE(parsed.commands.empty()) << text;
    }
}

// --- Checking against a window -------------------------------------------------

class FakeWindow : public ControlCatalog {
public:
    ControlKind kindOf(const std::string& name) const override {
        // A name outside the map is reported as Missing instead of failing, and the checker turns
        // that into "unknown control".
        auto it = kinds.find(name);
        return it == kinds.end() ? ControlKind::Missing : it->second;
    }
    // With 16 items the valid indices of RadioGroup5 run from 0 to 15, the edge that the select
    // rows below try from both sides.
    int itemCount(const std::string& name) const override { return name == "RadioGroup5" ? 16 : 2; }
    // Pixels count from 0, so (1074, 659) is the last one inside and x = 1075 or y = 660 is
    // already outside.
    int clientWidth() const override { return 1075; }
    int clientHeight() const override { return 660; }

    // Check boxes share the kind Button, so CheckBox2 passes wherever a button does. File1 is a
    // Menu and Smoosing1 a MenuItem: both can be printed, but only the item can be clicked. A
    // control used in a new row must be listed here, or it counts as unknown.
    std::map<std::string, ControlKind> kinds = {
        {"Button7", ControlKind::Button},     {"CheckBox2", ControlKind::Button},
        {"Smoosing1", ControlKind::MenuItem}, {"File1", ControlKind::Menu},
        {"Edit21", ControlKind::Edit},        {"Label5", ControlKind::Label},
        {"GroupBox5", ControlKind::GroupBox}, {"RadioGroup5", ControlKind::RadioGroup},
        {"UpDown3", ControlKind::UpDown},     {"Chart3", ControlKind::Widget},
    };
};

struct CheckCase {
    std::string script;
    std::string what;  // empty: the script is sound
};

class CheckScript : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckScript, AcceptsOrNamesTheProblem) {
    const CheckCase& c = GetParam();
    // Not const, because checkScript fills in the commands it is given.
    ParsedScript parsed = parseScript(c.script);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
    const auto problem = checkScript(parsed.commands, FakeWindow{});
    if (c.what.empty()) {
        EXPECT_FALSE(problem.has_value()) << c.script << ": " << problem->what;
    } else {
        ASSERT_TRUE(problem.has_value()) << c.script;
        EXPECT_EQ(problem->what, c.what) << c.script;
        EXPECT_EQ(problem->line, 2) << c.script;
    }
}

// The refusals go by the kind of control and then by range. A printed name without a dot may be a
// model field or a control, hence "unknown field or control" for coefZ. With a dot, the part
// before it is looked up as a control or as one of the timers or series, so even the valid field
// coefA is an "unknown control" in coefA.visible.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckScript,
    ::testing::Values(
        CheckCase{"tick\nclick Button7", ""}, CheckCase{"tick\nclick CheckBox2", ""},
        CheckCase{"tick\nclick Smoosing1", ""},
        CheckCase{"tick\nclick Button99", "unknown control \"Button99\""},
        CheckCase{"tick\nclick Edit21", "Edit21 is not a button, check box, radio button or menu item"},
        CheckCase{"tick\nclick File1", "File1 is not a button, check box, radio button or menu item"},
        CheckCase{"tick\nclick RadioGroup5",
                  "RadioGroup5 is not a button, check box, radio button or menu item"},
        CheckCase{"tick\ntype Edit21 5", ""}, CheckCase{"tick\nkeys Label5 5", "Label5 is not an edit"},
        CheckCase{"tick\nclear Edit99", "unknown control \"Edit99\""},
        CheckCase{"tick\nselect RadioGroup5 15", ""},
        CheckCase{"tick\nselect RadioGroup5 16", "RadioGroup5 has no item 16 (it has 16)"},
        CheckCase{"tick\nselect GroupBox5 0", "GroupBox5 is not a radio group"},
        CheckCase{"tick\nspin UpDown3 up", ""}, CheckCase{"tick\nspin Edit21 up", "Edit21 is not an up-down"},
        CheckCase{"tick\nmouse 1074 659", ""},
        CheckCase{"tick\nmouse 1075 0", "(1075, 0) is outside the client area (1075 x 660)"},
        CheckCase{"tick\npixel 0 660", "(0, 660) is outside the client area (1075 x 660)"},
        CheckCase{"tick\nprint coefA profile frameFileName", ""},
        CheckCase{"tick\nprint Edit21 Label5 Button7 GroupBox5 RadioGroup5 Smoosing1 File1", ""},
        CheckCase{"tick\nprint Chart3.visible File1.enabled Smoosing1.checked CheckBox2.checked", ""},
        CheckCase{"tick\nprint RadioGroup5.index UpDown3.position", ""},
        CheckCase{"tick\nprint Timer1.enabled Timer2.interval Series7 Series7.count", ""},
        CheckCase{"tick\nprint coefA coefZ", "unknown field or control \"coefZ\""},
        CheckCase{"tick\nprint Edit99.visible", "unknown control \"Edit99\""},
        CheckCase{"tick\nprint UpDown3", "UpDown3 has no text or caption"},
        CheckCase{"tick\nprint Chart3", "Chart3 has no text or caption"},
        CheckCase{"tick\nprint Label5.checked",
                  "Label5 is not a button, check box, radio button or menu item"},
        CheckCase{"tick\nprint Button7.index", "Button7 is not a radio group"},
        CheckCase{"tick\nprint Edit21.position", "Edit21 is not an up-down"},
        CheckCase{"tick\nprint Edit21.colour",
                  "unknown property \"colour\" (visible, enabled, checked, index, position)"},
        CheckCase{"tick\nprint Timer1", "Timer1 has no text (it has enabled, interval)"},
        CheckCase{"tick\nprint Timer2.visible",
                  "Timer2 has no property \"visible\" (it has enabled, interval)"},
        CheckCase{"tick\nprint Series7.first", "Series7 has no property \"first\" (it has count)"},
        CheckCase{"tick\nprint coefA.visible", "unknown control \"coefA\""}),
    [](const auto& info) { return caseName(info.index, info.param.script); });

// The parser leaves only labels; the check decides what each one reads. "Button7.enabled" becomes
// the kind Enabled with the control Button7, and "tickCount" becomes a Field holding the entry
// that findModelField returns for that name.
TEST(CheckScript, FillsInWhatEachPrintedNameMeans) {
    ParsedScript parsed =
        parseScript("print tickCount Label5 Button7.enabled RadioGroup5.index Series7.count");
    // Has to come before the items are read, since this call is what fills them in.
    ASSERT_FALSE(checkScript(parsed.commands, FakeWindow{}).has_value());
    const std::vector<PrintItem>& items = parsed.commands[0].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].what, PrintWhat::Field);
    EXPECT_EQ(items[0].field, findModelField("tickCount"));
    EXPECT_EQ(items[1].what, PrintWhat::Text);
    EXPECT_EQ(items[1].control, "Label5");
    EXPECT_EQ(items[2].what, PrintWhat::Enabled);
    EXPECT_EQ(items[2].control, "Button7");
    EXPECT_EQ(items[3].what, PrintWhat::Index);
    EXPECT_EQ(items[4].what, PrintWhat::SeriesCount);
}

}  // namespace
}  // namespace lattirune::batch
