/*
 * Tests the parsing of the commands for figures and videos: exported views, colour settings and
 * recording. Each good line is parsed on its own and compared field by field with a full expected
 * command, so a value that lands in the wrong field is caught as well as a wrong value. Lines that
 * must fail go to the shared RefusedLines suite with their exact messages. Nothing is drawn or
 * recorded; the last test only searches the help text.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/script_help.h"
#include "batch/script_parser.h"
#include "case_names.h"
#include "refused_lines.h"

namespace lattirune::batch {
namespace {

// One line and the fields its command must have. The commands share these few fields and give them
// different meanings, so the fields that a line does not use are compared too, against their
// defaults.
struct FigureCommandCase {
    std::string line;
    Op op;
    std::string name;
    std::string text;
    // Has no default, so every case must state it. It is the DPI for export-view (96 if left out),
    // the step EVERY for record-video (1 if left out), and the kind of range for color-range: 0
    // for auto, 1 for FROM TO, 2 for percentile.
    std::int64_t count;
    // Holds FROM, or the percentile when count is 2; "color-range percentile 99.5" leaves to at 0.
    double from = 0.0;
    double to = 0.0;
    // The place of the window's name, counted from 0, in the list that the error for an unknown
    // window prints: spacetime is 0, chart 2 and square 4.
    int window = 0;
    bool up = false;
};

class FigureCommands : public ::testing::TestWithParam<FigureCommandCase> {};

TEST_P(FigureCommands, ParseTheirArguments) {
    const FigureCommandCase& c = GetParam();
    const ParsedScript parsed = parseScript(c.line);
    ASSERT_FALSE(parsed.error.has_value()) << c.line << ": " << parsed.error->what;
    ASSERT_EQ(parsed.commands.size(), 1u);
    const Command& command = parsed.commands[0];
    EXPECT_EQ(command.op, c.op);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.count, c.count);
    // Comparing doubles for equality works here because -0.5, 20 and 99.5 have exact binary
    // values; a case with 0.1 would depend on both sides rounding alike.
    EXPECT_EQ(command.from, c.from);
    EXPECT_EQ(command.to, c.to);
    EXPECT_EQ(command.window, c.window);
    EXPECT_EQ(command.up, c.up);
}

// The ending of a file is accepted in capitals, and the name is kept as written: sq.PNG stays
// sq.PNG. Numbers may use an exponent, so 2e1 arrives as 20.
INSTANTIATE_TEST_SUITE_P(
    Lines, FigureCommands,
    ::testing::Values(
        FigureCommandCase{"export-view spacetime st.svg", Op::ExportView, "st.svg", "", 96, 0, 0, 0},
        FigureCommandCase{"export-view square sq.PNG 300", Op::ExportView, "sq.PNG", "", 300, 0, 0, 4},
        FigureCommandCase{"export-view chart c.pdf", Op::ExportView, "c.pdf", "", 96, 0, 0, 2},
        FigureCommandCase{"colormap diverging", Op::Colormap, "", "diverging", 1},
        FigureCommandCase{"color-range -0.5 2e1", Op::ColorRange, "", "", 1, -0.5, 20.0},
        FigureCommandCase{"color-range auto", Op::ColorRange, "", "", 0},
        FigureCommandCase{"color-range percentile 99.5", Op::ColorRange, "", "", 2, 99.5},
        FigureCommandCase{"log-scale on", Op::LogScale, "", "", 1, 0, 0, 0, true},
        FigureCommandCase{"record-video run.webm", Op::RecordVideo, "run.webm", "", 1},
        FigureCommandCase{"record-video run.gif 5", Op::RecordVideo, "run.gif", "", 5},
        FigureCommandCase{"stop-video", Op::StopVideo, "", "", 1}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

// Several lines sit right at a limit. A percentile of 50 is refused because it must lie above 50,
// EVERY starts at 1, and the DPI 30 is below 48. "1x" shows that a number must use up its whole
// argument, and "2 1" that a range must rise.
INSTANTIATE_TEST_SUITE_P(
    Figures, RefusedLines,
    ::testing::Values(
        RefusedLine{"export-view plot a.png",
                    "unknown window \"plot\" (spacetime, solitons, chart, sweep, square)"},
        RefusedLine{"export-view chart a.jpg", "FILE \"a.jpg\" ends in none of .png, .svg, .pdf"},
        RefusedLine{"export-view chart a.png 30", "DPI \"30\" is not a whole number from 48 to 1200"},
        RefusedLine{"export-view chart", "missing argument; usage: export-view WINDOW FILE [DPI]"},
        RefusedLine{"colormap jet", "unknown colour map \"jet\" (viridis, print, grey, diverging)"},
        RefusedLine{"color-range 2 1", "TO \"1\" is not above FROM \"2\""},
        RefusedLine{"color-range a 1", "FROM \"a\" is not a number"},
        RefusedLine{"color-range 0 1x", "TO \"1x\" is not a number"},
        RefusedLine{"color-range fixed", "color-range \"fixed\" is neither auto nor FROM TO"},
        RefusedLine{"color-range percentile 50", "percentile \"50\" is not a number above 50 and up to 100"},
        RefusedLine{"log-scale yes", "log-scale \"yes\" is neither on nor off"},
        RefusedLine{"record-video run.avi", "FILE \"run.avi\" ends in none of .mp4, .webm, .gif"},
        RefusedLine{"record-video run.mp4 0", "EVERY \"0\" is not a whole number from 1"},
        RefusedLine{"stop-video now", "too many arguments; usage: stop-video"}),
    refusedLineName);

TEST(FigureCommandHelp, NamesEveryCommand) {
    const std::string_view help = commandTable();
    // Optional arguments are searched for with their brackets, and each of the three forms of
    // color-range must have an entry of its own.
    for (const char* usage :
         {"export-view WINDOW FILE [DPI]", "colormap NAME", "color-range FROM TO", "color-range auto",
          "color-range percentile P", "log-scale on|off", "record-video FILE [EVERY]", "stop-video"}) {
        EXPECT_NE(help.find(usage), std::string_view::npos) << usage;
    }
}

}  // namespace
}  // namespace lattirune::batch
