// The sweep command of the script language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/script_help.h"
#include "batch/script_parser.h"
#include "batch/sweep_command.h"
#include "case_names.h"
#include "lab/lab.h"
#include "refused_lines.h"

namespace lattirune::batch {
namespace {

TEST(SweepScript, ALineGivesTheBaseTheParameterTheValuesAndTheFile) {
    const ParsedScript parsed = parseScript(
        "sweep dettime2 a 0 0.5 0.1 \"out dir/a.csv\"\nsweep 4 height1 100 300 100 t.csv\n"
        "sweep current points 30 30 1 p.csv");
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
    ASSERT_EQ(parsed.commands.size(), 3u);

    const Command& pair = parsed.commands[0];
    EXPECT_EQ(pair.op, Op::Sweep);
    EXPECT_EQ(pair.name, "out dir/a.csv");
    ASSERT_TRUE(pair.sweep.has_value());
    EXPECT_EQ(pair.sweep->base.kind, SweepBaseKind::TravelTimePair);
    EXPECT_EQ(pair.sweep->first.parameter, SweepParameter::CoefA);
    EXPECT_EQ(pair.sweep->first.values, (std::vector<double>{0, 0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_FALSE(pair.sweep->second.has_value());
    EXPECT_EQ(pair.sweep->stepLimit, 1000000);
    EXPECT_EQ(pair.sweep->watchedSite, 25);

    const Command& t1 = parsed.commands[1];
    EXPECT_EQ(t1.sweep->base.kind, SweepBaseKind::Example);
    EXPECT_EQ(t1.sweep->base.exampleItem, 4);
    EXPECT_EQ(t1.sweep->first.values, (std::vector<double>{100, 200, 300}));

    // The laboratory that "current" copies is the session's, given when it runs.
    EXPECT_EQ(parsed.commands[2].sweep->base.kind, SweepBaseKind::Current);
    EXPECT_EQ(parsed.commands[2].sweep->base.snapshot, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, RefusedLines,
    ::testing::Values(
        RefusedLine{"sweep dettime height1 50 300 5",
                    "missing argument; usage: sweep BASE PARAM FROM TO STEP FILE"},
        RefusedLine{"sweep dettime3 a 0 1 1 f.csv",
                    "unknown BASE \"dettime3\" (dettime, dettime2, 1 ... 16, current)"},
        RefusedLine{"sweep 17 a 0 1 1 f.csv", "unknown BASE \"17\" (dettime, dettime2, 1 ... 16, current)"},
        RefusedLine{"sweep dettime height 0 1 1 f.csv",
                    "unknown PARAM \"height\" (height1, height2, a, b, c, k, n, points, steps)"},
        RefusedLine{"sweep dettime a 0 1x 1 f.csv", "TO \"1x\" is not a number"},
        RefusedLine{"sweep dettime a 0 1 inf f.csv", "STEP \"inf\" is not a number"},
        RefusedLine{"sweep dettime a 0 1 -1 f.csv", "STEP must lead from FROM to TO"},
        RefusedLine{"sweep dettime k 20 21 0.5 f.csv", "k = 20.5 is not a whole number"},
        RefusedLine{"sweep current points 0 10 5 f.csv", "points = 0 is outside 1 ... 1024"},
        RefusedLine{"sweep 1 height1 50 60 10 f.csv", "example 1 places no sticks"},
        RefusedLine{"sweep dettime a 0 1 1 \"\"", "empty FILE"}),
    refusedLineName);

class SweepCommandRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("lattirune-sweep-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    Command parsed(const std::string& line) {
        ParsedScript script = parseScript(line);
        EXPECT_FALSE(script.error.has_value());
        return script.commands.at(0);
    }

    std::filesystem::path m_folder;
};

TEST_F(SweepCommandRun, PrintsEachValueAndWritesTheFile) {
    const std::string file = (m_folder / "h.csv").string();
    std::ostringstream out;
    const Lab lab;
    EXPECT_FALSE(runSweepCommand(parsed("sweep dettime height1 190 195 5 \"" + file + "\""), lab, out));
    EXPECT_EQ(out.str(), "sweep height1 190 = 5080 arrival\nsweep height1 195 = 4962 arrival\n");
    std::ifstream written(file);
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str().substr(0, 42), "# lattirune sweep\n# base = dettime\n# vary ");
    EXPECT_NE(text.str().find("\nvalue,steps,end\n190,5080,arrival\n195,4962,arrival\n"), std::string::npos);
}

TEST_F(SweepCommandRun, CurrentCopiesTheGivenLaboratory) {
    Lab lab;
    (void)lab.travelTime(TravelTimeItem::SinglePulse);
    std::ostringstream out;
    EXPECT_FALSE(
        runSweepCommand(parsed("sweep current a 0 0 1 \"" + (m_folder / "c.csv").string() + "\""), lab, out));
    EXPECT_EQ(out.str(), "sweep a 0 = 4962 arrival\n");

    // A laboratory in box-ball mode is refused when the command runs.
    (void)lab.setBoxBallMode(true);
    const auto problem = runSweepCommand(parsed("sweep current a 0 0 1 x.csv"), lab, out);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->what, "sweep: the laboratory is in box-ball mode; a sweep runs the lattice");
    EXPECT_EQ(problem->status, 1);
}

TEST_F(SweepCommandRun, AFileThatCannotBeWrittenEndsTheScriptWithStatus2) {
    std::ostringstream out;
    const std::string file = (m_folder / "missing" / "h.csv").string();
    const auto problem = runSweepCommand(parsed("sweep dettime a 0 0 1 \"" + file + "\""), Lab(), out);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->status, 2);
    EXPECT_EQ(problem->what.substr(0, 15 + file.size()), "cannot write \"" + file + "\"");
}

TEST(SweepScript, HelpExplainsTheCommand) {
    const std::string_view help = commandTable();
    for (const char* words : {"sweep BASE PARAM FROM TO STEP FILE", "dettime2", "height1", "blowup"}) {
        EXPECT_NE(help.find(words), std::string_view::npos) << words;
    }
}

}  // namespace
}  // namespace lattirune::batch
