/*
 * Tests the script commands of the laboratory from text to checked command. Single lines are
 * parsed and compared with their expected fields, refused lines go to the shared RefusedLines
 * suite, and settings and print items also pass through checkScript with a catalog that has no
 * controls. No command is run, so limits that are applied only at run time do not show up as
 * errors here. The last test ties the help text to the commands and to the column names it lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/script_checker.h"
#include "batch/script_help.h"
#include "batch/script_parser.h"
#include "case_names.h"
#include "model/box_ball_carrier.h"
#include "refused_lines.h"

// The commands of the soliton laboratory: the track and matrix exports, rows
// from text, and the box-ball numbers that print shows.
namespace lattirune::batch {
namespace {

// The argument of a command lands either in name, for a file, or in text, for a row; each case
// gives both, so an argument stored in the wrong one fails.
struct ParsedCase {
    std::string line;
    Op op;
    std::string name;
    std::string text;
};

class LaboratoryCommands : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(LaboratoryCommands, ParseIntoTheirArgument) {
    const ParsedCase& c = GetParam();
    const ParsedScript parsed = parseScript(c.line);
    ASSERT_FALSE(parsed.error.has_value()) << c.line << ": " << parsed.error->what;
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands[0].op, c.op);
    EXPECT_EQ(parsed.commands[0].name, c.name);
    EXPECT_EQ(parsed.commands[0].text, c.text);
}

// The parser keeps a row's text as it was written and does not turn it into boxes: digits, dots
// and run lengths all come back unchanged, apart from the quotes around an argument with blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, LaboratoryCommands,
    ::testing::Values(
        ParsedCase{"export-tracks tracks.csv", Op::ExportTracks, "tracks.csv", ""},
        ParsedCase{"export-spacetime \"out/the matrix.csv\"", Op::ExportSpaceTime, "out/the matrix.csv", ""},
        ParsedCase{"export-collisions collisions.csv", Op::ExportCollisions, "collisions.csv", ""},
        ParsedCase{"row 0011010", Op::Row, "", "0011010"}, ParsedCase{"row ..oo.o", Op::Row, "", "..oo.o"},
        ParsedCase{"row runs:2,2,2,1,2", Op::Row, "", "runs:2,2,2,1,2"},
        ParsedCase{"row \"2 2 2 1 2\"", Op::Row, "", "2 2 2 1 2"}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

// Although the text of a row is stored unchanged, it is already tested while parsing. Characters
// are counted from 1, so the 'a' in 10a1 is character 3. The row of 1025 zeros is one box over the
// limit of 1024, and the message repeats it in full, which is why the expected text is built the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Laboratory, RefusedLines,
    ::testing::Values(
        RefusedLine{"export-tracks", "missing argument; usage: export-tracks FILE"},
        RefusedLine{"export-spacetime \"\"", "empty FILE"},
        RefusedLine{"export-collisions", "missing argument; usage: export-collisions FILE"},
        RefusedLine{"row", "missing argument; usage: row TEXT"},
        // Runs with blanks are one argument only in quotes.
        RefusedLine{"row 2 2 1", "too many arguments; usage: row TEXT"},
        RefusedLine{
            "row 10a1",
            "row \"10a1\": The character 3 ('a') is not a box: write boxes as 0 and 1, or as . and o."},
        RefusedLine{"row \"\"",
                    "row \"\": The text is empty: write a row as 0 and 1, as . and o, or as run lengths."},
        RefusedLine{
            "row " + std::string(1025, '0'),
            "row \"" + std::string(1025, '0') + "\": The row has 1025 boxes; a row holds at most 1024."},
        RefusedLine{"capacity", "missing argument; usage: capacity M|none"},
        RefusedLine{"capacity -1", "capacity \"-1\" is neither a whole number from 0 nor none"},
        RefusedLine{"capacity unbounded", "capacity \"unbounded\" is neither a whole number from 0 nor none"},
        RefusedLine{"periodic", "missing argument; usage: periodic on|off"},
        RefusedLine{"periodic yes", "periodic \"yes\" is neither on nor off"},
        RefusedLine{"periodic on off", "too many arguments; usage: periodic on|off"}),
    refusedLineName);

// Answers Missing for every name, so a script that passes checkScript with it depends on no
// control at all.
class NoWindow : public ControlCatalog {
public:
    ControlKind kindOf(const std::string&) const override { return ControlKind::Missing; }
    int itemCount(const std::string&) const override { return 0; }
    int clientWidth() const override { return 10; }
    int clientHeight() const override { return 10; }
};

// Covers the accepted values, the counterpart of the refused lines above: capacity -1 fails in the
// parser, while capacity 0 must get through both parser and checker. "none" is stored as
// kUnboundedCapacity in the same field as a number, so no separate flag is involved.
TEST(BoxBallSettingLines, ParseIntoTheSettingTheyName) {
    struct Case {
        std::string line;
        Op op;
        std::int64_t count;
        bool up;
    } cases[] = {
        {"capacity 3", Op::Capacity, 3, false},
        {"capacity none", Op::Capacity, kUnboundedCapacity, false},
        // The laboratory refuses a capacity of 0 when the command runs.
        {"capacity 0", Op::Capacity, 0, false},
        {"periodic on", Op::Periodic, 1, true},
        {"periodic off", Op::Periodic, 1, false},
    };
    for (const Case& c : cases) {
        // Adds the script line to each failure message of this round; without it a failed
        // assertion in the loop would not say which case it was.
        SCOPED_TRACE(c.line);
        ParsedScript parsed = parseScript(c.line);
        ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
        ASSERT_FALSE(checkScript(parsed.commands, NoWindow{}).has_value());
        EXPECT_EQ(parsed.commands[0].op, c.op);
        // Compares just the field that the setting uses: count for a capacity, up for periodic.
        // The 1 in the count column of the periodic cases is therefore never tested.
        if (c.op == Op::Capacity) {
            EXPECT_EQ(parsed.commands[0].count, c.count);
        } else {
            EXPECT_EQ(parsed.commands[0].up, c.up);
        }
    }
}

// The names are resolved by checkScript, so the items are read after it. Solitons and balls have
// kinds of their own, while cells is a plain model field and comes out as Field.
TEST(LaboratoryPrintItems, SolitonsAndBallsNeedNoControl) {
    ParsedScript parsed = parseScript("print solitons balls cells");
    ASSERT_FALSE(parsed.error.has_value());
    ASSERT_FALSE(checkScript(parsed.commands, NoWindow{}).has_value());
    const std::vector<PrintItem>& items = parsed.commands[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].what, PrintWhat::Solitons);
    EXPECT_EQ(items[1].what, PrintWhat::Balls);
    EXPECT_EQ(items[2].what, PrintWhat::Field);

    // A name one letter short must not match solitons. The problem is looked for in the result of
    // the check, since the parser does not judge what a print item names.
    parsed = parseScript("print soliton");
    const auto problem = checkScript(parsed.commands, NoWindow{});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->what, "unknown field or control \"soliton\"");
}

TEST(LaboratoryPrintItems, HelpDocumentsEveryNewCommand) {
    const std::string_view help = commandTable();
    // Besides the usages this looks for two complete lists of column names. A column that is
    // renamed, added in the middle or moved in the help breaks the match.
    for (const char* usage :
         {"export-tracks FILE", "export-spacetime FILE", "row TEXT", "capacity M|none", "periodic on|off",
          "export-collisions FILE", "track,first_step,last_step,amplitude,speed,collisions",
          "track,other_track,step,phase_shift,phase_shift_error", "balls", "solitons"}) {
        EXPECT_NE(help.find(usage), std::string_view::npos) << usage;
    }
}

}  // namespace
}  // namespace lattirune::batch
