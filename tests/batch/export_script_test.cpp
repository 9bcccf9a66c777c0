/*
 * Tests how script lines that take a file name are parsed, refused and checked before a script
 * runs. Good lines go through FileCommands, which compares the single parsed command with the
 * expected fields, and bad ones through the shared RefusedLines suite. The last tests hand parsed
 * commands to checkScript with a tiny catalog, and search the help text for the usages. Only
 * parser, checker and help are called, so the files named in the lines need not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/script_checker.h"
#include "batch/script_help.h"
#include "batch/script_parser.h"
#include "case_names.h"
#include "refused_lines.h"

namespace lattirune::batch {
namespace {

// The coordinates default to 0, so a case that leaves them out also demands that the parser leaves
// x and y at 0.
struct FileCommandCase {
    std::string line;
    Op op;
    std::string file;
    int x = 0;
    int y = 0;
};

class FileCommands : public ::testing::TestWithParam<FileCommandCase> {};

TEST_P(FileCommands, ParseIntoTheirFile) {
    const FileCommandCase& c = GetParam();
    const ParsedScript parsed = parseScript(c.line);
    ASSERT_FALSE(parsed.error.has_value()) << c.line << ": " << parsed.error->what;
    // Fatal on purpose: the next line reads element 0, which would be out of bounds if the line
    // gave no command.
    ASSERT_EQ(parsed.commands.size(), 1u);
    const Command& command = parsed.commands[0];
    EXPECT_EQ(command.op, c.op) << c.line;
    EXPECT_EQ(command.name, c.file) << c.line;
    EXPECT_EQ(command.x, c.x) << c.line;
    EXPECT_EQ(command.y, c.y) << c.line;
}

// Quotes are taken off and the blank inside them is kept. The last two cases fix the rule that the
// check relies on: a pixel without a file has an empty name and means the window. The number in
// front keeps test names apart, for example "4_pixel_3_4_st_png" for the fifth case.
INSTANTIATE_TEST_SUITE_P(
    Lines, FileCommands,
    ::testing::Values(FileCommandCase{"export-profile p.csv", Op::ExportProfile, "p.csv"},
                      FileCommandCase{"export-sums \"with blank.csv\"", Op::ExportSums, "with blank.csv"},
                      FileCommandCase{"spacetime out/st.png", Op::SpaceTime, "out/st.png"},
                      FileCommandCase{"size st.png", Op::PictureSize, "st.png"},
                      FileCommandCase{"pixel 3 4 st.png", Op::Pixel, "st.png", 3, 4},
                      FileCommandCase{"pixel 3 4", Op::Pixel, "", 3, 4}),
    [](const auto& info) { return caseName(info.index, info.param.line); });

// A pixel may leave its file out, but an explicit "" is refused: taken as it stands, it would look
// the same as a pixel of the window.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLines,
    ::testing::Values(RefusedLine{"export-profile", "missing argument; usage: export-profile FILE"},
                      RefusedLine{"export-sums a.csv b.csv", "too many arguments; usage: export-sums FILE"},
                      RefusedLine{"spacetime \"\"", "empty FILE"},
                      RefusedLine{"size", "missing argument; usage: size FILE"},
                      RefusedLine{"pixel 1 2 \"\"", "empty FILE"},
                      RefusedLine{"pixel 1 2 a.png b", "too many arguments; usage: pixel X Y [FILE]"}),
    refusedLineName);

// A catalog with a small client area: a pixel of a picture file is not
// held to it, a pixel of the window is.
class TinyWindow : public ControlCatalog {
public:
    // No name is a control here, so a script that passes the check has proved that it needs none.
    ControlKind kindOf(const std::string&) const override { return ControlKind::Missing; }
    int itemCount(const std::string&) const override { return 0; }
    int clientWidth() const override { return 10; }
    int clientHeight() const override { return 10; }
};

TEST(CheckFileCommands, PicturePixelsAreCheckedWhenTheyRun) {
    ParsedScript parsed =
        parseScript("pixel 700 600 st.png\nexport-profile p.csv\nspacetime st.png\nsize st.png");
    ASSERT_FALSE(parsed.error.has_value());
    EXPECT_FALSE(checkScript(parsed.commands, TinyWindow{}).has_value());

    // The same point passed above because it had a file; without one it is held to the 10 x 10
    // client area. The size command before it shows that the problem carries the number of its own
    // line, counted from 1.
    parsed = parseScript("size st.png\npixel 700 600");
    const auto problem = checkScript(parsed.commands, TinyWindow{});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->line, 2);
    EXPECT_EQ(problem->what, "(700, 600) is outside the client area (10 x 10)");
}

TEST(CheckFileCommands, HelpNamesTheNewCommands) {
    const std::string_view help = commandTable();
    // The texts must occur in the help exactly. The help gives the pixel of a picture a form of
    // its own, "pixel X Y FILE", while the parser's usage message writes the file as optional.
    for (const char* usage :
         {"export-profile FILE", "export-sums FILE", "spacetime FILE", "size FILE", "pixel X Y FILE"}) {
        EXPECT_NE(help.find(usage), std::string_view::npos) << usage;
    }
}

}  // namespace
}  // namespace lattirune::batch
