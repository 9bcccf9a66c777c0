// The content commands of the script language: the soliton content of run
// lengths given on the line or in a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/content_command.h"
#include "batch/script_help.h"
#include "batch/script_parser.h"
#include "refused_lines.h"

namespace lattirune::batch {
namespace {

// The script's output, or its error's text.
std::string run(const std::string& script) {
    // The whole script is parsed before the first command runs, so a line that does not parse
    // leaves no output from the lines before it.
    const ParsedScript parsed = parseScript(script);
    if (parsed.error) return "parse error: " + parsed.error->what;
    std::ostringstream out;
    for (const Command& command : parsed.commands) {
        // Stops at the first command that fails. What earlier commands wrote stays in front of the
        // error text, so a test sees both, and the status is part of the compared string.
        if (auto error = runContentCommand(command, out))
            return out.str() + "error " + std::to_string(error->status) + ": " + error->what;
    }
    return out.str();
}

// Gives each test one file path of its own, made from the process number and the test's name. A
// second write in the same test replaces the first text.
class ContentFile : public ::testing::Test {
protected:
    std::string write(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps "\r\n" and "\n" as the test
        // wrote them.
        std::ofstream(m_path, std::ios::binary) << text;
        return m_path.string();
    }
    // Removing a file that is not there is no error for std::filesystem::remove, so a test may
    // delete the file itself first.
    void TearDown() override { std::filesystem::remove(m_path); }

    // Other test programs may run at the same time: the process's own name.
    std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                   ("lattirune-content-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

TEST(ContentScript, PrintsTheContentOfRunsAsPrintSolitonsWritesIt) {
    struct Case {
        std::string line;
        std::string output;
    };
    // Runs alternate between balls and empty boxes, balls first. 2,2,2,1,2 is 11 00 11 0 11, whose
    // content is 1 2 3 in rising order; the sizes add up to the 6 balls. With no balls the output
    // still ends in "= " and a line break.
    const Case cases[] = {
        {"content runs:2,2,2,1,2", "content runs:2,2,2,1,2 = 1 2 3\n"},
        {"content runs:0,3", "content runs:0,3 = \n"},  // nothing but empty boxes
        {"content runs:0,3,4", "content runs:0,3,4 = 4\n"},
        {"content runs:3,0,2,5", "content runs:3,0,2,5 = 5\n"},  // a 0 run joins its neighbours
        // Far beyond the laboratory's 1,024 boxes: blocks of k balls and k empty boxes.
        {"content runs:1000000000,1000000000,7,7,3",
         "content runs:1000000000,1000000000,7,7,3 = 3 7 1000000000\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(ContentFile, ReadsRunsSeparatedByBlanksCommasAndLines) {
    // What is left after the comments is 3 2 1 1 1 2 0: balls in runs of 3, 1, 1 and 0, which
    // gives 1 1 3. The text also mixes a tab, a comma before a line end, a carriage return and an
    // empty line, none of which may add a run or split one.
    const std::string file = write("# a soliton of 3 and one of 1\n3 2\n\t1,\r\n1  # trailing\n\n1 2 0\n");
    EXPECT_EQ(run("content-file \"" + file + "\""), "content-file " + file + " = 1 1 3\n");
}

TEST_F(ContentFile, RefusesWhatIsNoRunLength) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Line numbers count from 1. The number of twenty nines does not fit in 64 bits and is refused
    // as a single run, while 9223372036854775807 is the largest signed 64-bit value: it is a good
    // run, and only the 1 after it pushes the sum too far. The errors about the sum and about an
    // empty file belong to no line and name none.
    const Case cases[] = {
        {"3 3\n2 x 1\n", "line 2: \"x\" is not a run length (a whole number, 0 or more)"},
        {"3 -1\n", "line 1: \"-1\" is not a run length (a whole number, 0 or more)"},
        {"1.5\n", "line 1: \"1.5\" is not a run length (a whole number, 0 or more)"},
        {"99999999999999999999\n",
         "line 1: \"99999999999999999999\" is not a run length (a whole number, 0 or more)"},
        {"9223372036854775807 1", "the runs add up to more than 9223372036854775807 boxes"},
        {"# nothing\n\n", "no run lengths in the file"},
    };
    for (const Case& c : cases) {
        const std::string file = write(c.text);
        EXPECT_EQ(run("content-file " + file), "error 2: content-file \"" + file + "\": " + c.error)
            << c.text;
    }
    // With the file gone the same command must report that it cannot be read. The status is again
    // 2, but the text does not start with the command's name.
    std::filesystem::remove(m_path);
    EXPECT_EQ(run("content-file " + m_path.string()), "error 2: cannot read \"" + m_path.string() + "\"");
}

TEST(ContentScript, HelpNamesBothCommands) {
    const std::string help(commandTable());
    EXPECT_NE(help.find("content runs:A,B,..."), std::string::npos);
    EXPECT_NE(help.find("content-file FILE"), std::string::npos);
}

// Adds this file's lines to the shared RefusedLines suite, each with the error text it must give.
// An empty piece between two commas is refused here, whereas a file may have a comma followed by a
// line end.
INSTANTIATE_TEST_SUITE_P(
    Content, RefusedLines,
    ::testing::Values(
        RefusedLine{"content", "missing argument; usage: content runs:A,B,..."},
        RefusedLine{"content 2,2,1",
                    "content \"2,2,1\": expected run lengths \"runs:A,B,...\" (balls first)"},
        RefusedLine{"content runs:2,,1",
                    "content \"runs:2,,1\": \"\" is not a run length (a whole number, 0 or more)"},
        RefusedLine{"content runs:2,-1",
                    "content \"runs:2,-1\": \"-1\" is not a run length (a whole number, 0 or more)"},
        RefusedLine{
            "content runs:9223372036854775807,1",
            "content \"runs:9223372036854775807,1\": the runs add up to more than 9223372036854775807 boxes"},
        RefusedLine{"content-file", "missing argument; usage: content-file FILE"},
        RefusedLine{"content-file \"\"", "empty FILE"}),
    refusedLineName);

}  // namespace
}  // namespace lattirune::batch
