/*
 * Runs scripts that write files and compares the files with the session that wrote them: CSV
 * columns with the model's numbers, pixels of the space-time picture with its record. It also
 * covers exports that fail and clicks that would open a file dialog. The session and its output
 * stream come from the fixture, and file names are relative to the folder it runs in.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch/script_parser.h"
#include "batch/session.h"
#include "display/spacetime_record.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "session_in_folder.h"
#include "window/form1.h"
#include "window/spacetime_controls.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// The exports of the batch program, each run in a folder of its own.
class ExportSessionTest : public SessionInFolderTest {
protected:
    // Runs a script; returns the problem that stopped it, if any.
    std::optional<ScriptError> run(std::string_view script) {
        // A problem found by check returns before anything has run, so a caller sees one result
        // for both stages. An empty optional means the script went through, which is why tests
        // wrap the call in ASSERT_FALSE.
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->what;
        if (auto problem = session->check(parsed.commands)) return problem;
        return session->run(parsed.commands);
    }

    // The numbers of a CSV file after its header, each read as numpy reads it.
    static std::vector<double> secondColumn(const std::string& csv) {
        std::vector<double> values;
        std::istringstream in(csv);
        std::string line;
        // Drops the header line, so that values[0] belongs to the first row of data.
        std::getline(in, line);
        while (std::getline(in, line))
            values.push_back(std::strtod(line.c_str() + line.find(',') + 1, nullptr));
        return values;
    }
};

TEST_F(ExportSessionTest, SixSolitonsExportTheirNumbersExactly) {
    ASSERT_FALSE(
        run("select RadioGroup5 6\ntick\nclick Button7\ntick 20\n"
            "export-profile profile.csv\nexport-sums sums.csv\nspacetime diagram.png"));
    const ModelState& model = session->model();

    const std::string profile = readFile("profile.csv");
    ASSERT_TRUE(profile.starts_with("site,y\n0,")) << profile;
    const std::vector<double> y = secondColumn(profile);
    ASSERT_EQ(y.size(), 50u);
    // Compared with ==, not within a tolerance: the file must carry enough digits for strtod to
    // give back the very same double.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(y[i], model.profile[i]) << i;

    const std::vector<double> sums = secondColumn(readFile("sums.csv"));
    // The script ticks 21 times, but the one before Button7 adds no sum.
    ASSERT_EQ(sums.size(), 20u);
    for (int t = 0; t < 20; ++t) EXPECT_EQ(sums[t], model.sumHistory[t]) << t;

    // Saved although the window was never opened.
    EXPECT_EQ(session->form().spaceTime().window(), nullptr);
    const QImage diagram(QStringLiteral("diagram.png"));
    // The plot is 600 pixels wide, 12 for each of the 50 sites, and starts at x = 56 and y = 20,
    // so its lowest pixel row is 20 + 600 - 1 = 619.
    ASSERT_EQ(diagram.size(), QSize(56 + 600 + 100, 20 + 600 + 40));
    const SpaceTimeRecord& record = session->form().spaceTime().record();
    ASSERT_EQ(record.rowCount(), 20);
    for (int site = 0; site < 50; site += 3) {
        // Each recorded row is one pixel high with the newest at the bottom: 20 rows fill 619 up
        // to 600, and 599 is still empty. The + 6 hits the middle of a site's cell; site 3 is read
        // at x = 56 + 36 + 6 = 98.
        EXPECT_EQ(diagram.pixel(56 + site * 12 + 6, 619), record.colour(model.profile[site])) << site;
        EXPECT_EQ(diagram.pixel(56 + site * 12 + 6, 600), record.colour(record.value(19, site))) << site;
        EXPECT_EQ(diagram.pixel(56 + site * 12 + 6, 599), kHeatEmpty) << site;
    }
}

TEST_F(ExportSessionTest, AFailedWriteStopsTheScriptWithStatusTwo) {
    for (const char* command : {"export-profile", "export-sums", "spacetime"}) {
        // The stream gathers the output of all rounds, so without this the second one would still
        // hold the first one's line.
        out.str({});
        const auto problem =
            run(std::string("print pointCount\n") + command + " missing/file\nprint tickCount");
        ASSERT_TRUE(problem.has_value()) << command;
        EXPECT_EQ(problem->status, 2) << command;
        EXPECT_EQ(problem->line, 2) << command;
        EXPECT_EQ(problem->what, "cannot write \"missing/file\": No such file or directory") << command;
        EXPECT_EQ(out.str(), "pointCount = 30\n") << "the line after it did not run";
    }
    // A picture that cannot be read is a command that could not be carried out.
    const auto unread = run("size nothing.png");
    ASSERT_TRUE(unread.has_value());
    // Status 1 here against 2 for a failed write lets a caller tell the two apart.
    EXPECT_EQ(unread->status, 1);
    EXPECT_EQ(unread->what, "cannot read picture \"nothing.png\"");
}

TEST_F(ExportSessionTest, FileDialogsAreNamedAndCancelled) {
    // The first three clicks ask for a file name, and each leaves one line with the dialog's
    // title. SpaceTime1 opens a window instead, so it adds no line.
    ASSERT_FALSE(run("click ExportProfile1\nclick ExportSums1\nclick SaveWindowPicture1\nclick SpaceTime1"));
    EXPECT_EQ(out.str(),
              "dialog: Export profile (CSV)\ndialog: Export S(t) (CSV)\ndialog: Save window picture (PNG)\n");
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty()) << "nothing written";
    ASSERT_NE(session->form().spaceTime().window(), nullptr);
    EXPECT_TRUE(session->form().spaceTime().window()->isVisible());
}

}  // namespace
}  // namespace lattirune::batch
