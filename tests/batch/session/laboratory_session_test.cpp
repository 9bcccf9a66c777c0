#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/spacetime_csv.h"
#include "analysis/track_csv.h"
#include "batch/script_parser.h"
#include "batch/session.h"
#include "display/spacetime_record.h"
#include "model/box_ball_carrier.h"
#include "session_in_folder.h"
#include "window/form1.h"
#include "window/spacetime_controls.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// The soliton laboratory from a script, in a folder of its own.
class LaboratorySessionTest : public SessionInFolderTest {
protected:
    // Runs a script; what it printed, or the problem that stopped it.
    std::string run(std::string_view script) {
        out.str({});
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->what;
        if (parsed.error) return {};
        if (auto problem = session->check(parsed.commands)) return "check: " + problem->what;
        if (auto failure = session->run(parsed.commands))
            return out.str() + "failed " + std::to_string(failure->status) + ": " + failure->what;
        return out.str();
    }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    Lab& lab() { return session->form().lab(); }
};

TEST_F(LaboratorySessionTest, TracksOfTheRunSoFarAreWrittenAsTheyStand) {
    ASSERT_EQ(run("export-tracks none.csv"), "");
    EXPECT_EQ(readFile("none.csv"), "track,first_step,last_step,amplitude,speed,collisions\n");

    // "4) Make 6 solitons", 200 ticks of five steps.
    ASSERT_EQ(run("select RadioGroup5 6\ntick\nclick Button7\ntick 200\nexport-tracks tracks.csv"), "");
    const std::vector<Track> tracks = lab().tracker().tracks();
    ASSERT_GE(tracks.size(), 6u);
    const std::string csv = readFile("tracks.csv");
    EXPECT_EQ(csv, TracksCsv(tracks));
    const std::vector<std::string> rows = lines(csv);
    ASSERT_EQ(rows.size(), tracks.size() + 1);
    // The first track: its pulse followed from the first step to the last.
    EXPECT_EQ(rows[1].substr(0, rows[1].find(',', 2) + 1), "1,5,");
    EXPECT_NE(rows[1].find(",1000,"), std::string::npos) << rows[1];
}

TEST_F(LaboratorySessionTest, CollisionsAreWrittenOneLineForEachTrack) {
    ASSERT_EQ(run("export-collisions none.csv"), "");
    EXPECT_EQ(readFile("none.csv"), "track,other_track,step,phase_shift,phase_shift_error\n");

    // 1,600 ticks: every pulse of "4) Make 6 solitons" has met another.
    ASSERT_EQ(run("select RadioGroup5 6\ntick\nclick Button7\ntick 1600\nexport-collisions collisions.csv"),
              "");
    const std::vector<Track> tracks = lab().tracker().tracks();
    const std::string csv = readFile("collisions.csv");
    EXPECT_EQ(csv, CollisionsCsv(tracks));
    std::size_t collisions = 0;
    for (const Track& t : tracks) collisions += t.collisions.size();
    EXPECT_GT(collisions, 6u);
    EXPECT_EQ(lines(csv).size(), collisions + 1);

    // With the parameters line on, it comes first, as in the window's exports.
    ASSERT_EQ(
        run("click CsvParameters1\nexport-collisions with-line.csv\nexport-tracks tracks-with-line.csv"), "");
    const std::string withLine = readFile("with-line.csv");
    ASSERT_EQ(withLine.substr(0, 11), "# Lattirune");
    EXPECT_EQ(withLine.substr(withLine.find('\n') + 1), CollisionsCsv(lab().tracker().tracks()));
    const std::string tracksWithLine = readFile("tracks-with-line.csv");
    EXPECT_EQ(tracksWithLine.substr(tracksWithLine.find('\n') + 1), TracksCsv(lab().tracker().tracks()));
}

TEST_F(LaboratorySessionTest, MatrixHoldsEveryTickSinceGoWithItsStep) {
    ASSERT_EQ(run("select RadioGroup5 6\ntick\nclick Button7\ntick 700\nexport-spacetime matrix.csv"), "");
    const std::string csv = readFile("matrix.csv");
    const SpaceTimeRecord& record = session->form().spaceTime().record();
    EXPECT_EQ(csv, SpaceTimeCsv(record.history()));
    const std::vector<std::string> rows = lines(csv);
    ASSERT_EQ(rows.size(), 701u) << "more than the 600 rows of the picture";
    EXPECT_EQ(rows[0].substr(0, 11), "step,0,1,2,");
    EXPECT_EQ(rows[1].substr(0, 2), "5,");
    EXPECT_EQ(rows[700].substr(0, 5), "3500,");
    // The newest row is the profile, to the last bit.
    const ModelState& model = session->form().model();
    const char* at = rows[700].c_str() + 5;
    for (int site = 0; site < model.pointCount; ++site) {
        char* end = nullptr;
        EXPECT_EQ(std::strtod(at, &end), model.profile[site]) << site;
        at = *end == ',' ? end + 1 : end;
    }
}

TEST_F(LaboratorySessionTest, RowsSetTheCellsAndPrintTheirContent) {
    EXPECT_EQ(run("click Havecellsoliton1\ntick\nrow runs:3,2,2,1,1,8\n"
                  "print pointCount Edit21 balls solitons previewPending Button7.enabled"),
              "pointCount = 17\nEdit21 = 17\nballs = 6\nsolitons = 1 2 3\npreviewPending = "
              "1\nButton7.enabled = 1\n");
    EXPECT_EQ(run("row 0000\nprint balls solitons"), "balls = 0\nsolitons = \n");
    // Read as a ring: the content across the seam, or why there is none.
    EXPECT_EQ(run("row 1000011\nclick Periodicrow1\nprint Periodicrow1.checked solitons"),
              "Periodicrow1.checked = 1\nsolitons = 3\n");
    EXPECT_EQ(run("row 1101\nprint solitons"),
              "solitons = none: A ring step needs fewer balls than half the boxes; this ring has 3 balls in "
              "4 boxes.\n");
}

TEST_F(LaboratorySessionTest, CapacityAndRingCommandsSetWhatTheMenuSets) {
    const auto row = [&] {
        std::string cells;
        for (int i = 0; i < lab().model().pointCount; ++i) cells += char('0' + lab().model().cells[i]);
        return cells;
    };
    ASSERT_EQ(run("click Havecellsoliton1\ntick"), "");
    // One step of a block of three: a carrier of one ball moves it by one
    // box, an unbounded one by three; the open row loses the balls carried
    // past its end, the ring brings them back in front.
    const struct {
        const char* settings;
        const char* row;
        const char* after;
    } cases[] = {
        {"capacity 1\nperiodic off", "1110000000", "0111000000"},
        {"capacity none", "1110000000", "0001110000"},
        {"periodic off", "0000000011", "0000000000"},
        {"periodic on", "0000000011", "1100000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_EQ(run(std::string(c.settings) + "\nrow " + c.row + "\ntick\nclick Button7\ntick"), "");
        EXPECT_EQ(row(), c.after);
    }
    EXPECT_EQ(run("print Periodicrow1.checked"), "Periodicrow1.checked = 1\n");
    EXPECT_EQ(run("periodic off\nprint Periodicrow1.checked"), "Periodicrow1.checked = 0\n");
    EXPECT_EQ(lab().controls().carrierCapacity, kUnboundedCapacity);
    EXPECT_EQ(run("capacity 4\ncapacity 0"),
              "message: Carrier capacity: The carrier must hold at least 1 ball, not 0.\n"
              "The capacity stays as it was.\n");
    EXPECT_EQ(lab().controls().carrierCapacity, 4);
}

TEST_F(LaboratorySessionTest, AWriteThatFailsEndsTheScriptWithStatusTwo) {
    for (const char* command : {"export-tracks", "export-spacetime", "export-collisions"}) {
        const std::string result =
            run(std::string("print balls\n") + command + " missing/file.csv\nprint balls");
        EXPECT_EQ(result, "balls = 0\nfailed 2: cannot write \"missing/file.csv\": No such file or directory")
            << command;
    }
}

}  // namespace
}  // namespace lattirune::batch
