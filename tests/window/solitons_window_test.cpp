/*
 * Runs the six-soliton experiment or a box-ball row through the form's own actions, buttons and
 * ticks, then checks what the Solitons window makes of it. The expected texts, plot points and CSV
 * are built from the tracks of the laboratory's tracker, so the window is held to the tracker
 * rather than to fixed numbers. Where tracks are compared the run is stopped first, which keeps
 * window and tracker at the same step. File dialogs and messages go through the fixture's sink.
 */
#include "display/solitons_window.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineSeries>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "analysis/soliton_peaks.h"
#include "analysis/track_csv.h"
#include "window/radio_group.h"
#include "window/solitons_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class SolitonsWindowTest : public FolderWindowTest {
protected:
    // Goes through the menu action, as a user does, so a later call shows the hidden window again.
    // The null check is an EXPECT because an ASSERT cannot stand in a function that returns a
    // value.
    SolitonsWindow& openWindow() {
        trigger("Solitons1");
        SolitonsWindow* window = form->solitons().window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Reads the model and not the view, so row numbers follow the model's order whatever the
    // view's sorting.
    QString cell(SolitonsWindow& window, int row, int column) {
        return window.table().data(window.table().index(row, column)).toString();
    }
    // The window's frame in screen pixels, and those of the controls it must not hide.
    static QRect frameOf(const QWidget& w) { return w.frameGeometry(); }
    // Maps the widget's corner to the screen, since its own geometry is relative to its parent and
    // could not be compared with the window's frame.
    QRect globalRect(const char* name) {
        auto* w = widget<QWidget>(name);
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
};

TEST_F(SolitonsWindowTest, OpensBesideTheLaboratoryNamedAfterTheExperiment) {
    EXPECT_EQ(form->solitons().window(), nullptr) << "made on first use";
    runSixSolitons(5);
    SolitonsWindow& window = openWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.windowTitle(), "Solitons — 4) Make 6 solitons");

    const QRect available = form->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frameOf(window))) << "fully on the screen";
    for (const char* control : {"Button7", "Button2", "RadioGroup5"})
        EXPECT_FALSE(frameOf(window).intersects(globalRect(control))) << control;

    // The run is still going here, so a key press that also reached the form's stop control would
    // show as a disabled timer.
    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(form->Timer1().isEnabled()) << "Escape there closes the window; it does not stop the run";
    // Closing only hides the window: the action brings back the same object, so references to it
    // stay valid.
    EXPECT_EQ(&openWindow(), &window);
    pressOn(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SolitonsWindowTest, TableAndPlotShowTheTracksOfTheRunSoFar) {
    // Opened late: the laboratory tracked from "Go" on.
    runSixSolitons(120);
    click("Button2");  // "Stop": the window shows the tracks at once
    SolitonsWindow& window = openWindow();
    const std::vector<Track> tracks = lab->tracker().tracks();
    // Both ASSERTs guard the loop, which uses one row number for the table and the tracks. There
    // may be more than six tracks; the summary tells their total from the six still followed.
    ASSERT_GE(tracks.size(), 6u);
    ASSERT_EQ(window.table().rowCount(), int(tracks.size()));
    int plotted = 0;
    for (int row = 0; row < int(tracks.size()); ++row) {
        const Track& track = tracks[std::size_t(row)];
        EXPECT_EQ(cell(window, row, 0), QString::number(track.id));
        // Tracks begin at the first tick, which is five lattice steps; 120 ticks then bring the
        // run to step 600.
        EXPECT_EQ(cell(window, row, 4), "5");
        EXPECT_EQ(cell(window, row, 5), QString::number(track.lastStep));
        EXPECT_EQ(cell(window, row, 6), QString::number(track.collisions.size()));
        EXPECT_EQ(cell(window, row, 2), std::isnan(track.speed) ? "—" : QString::number(track.speed, 'g', 5));
        EXPECT_EQ(cell(window, row, 3),
                  std::isnan(track.speedError) ? "—" : QString::number(track.speedError, 'g', 2));
        // A track without a measured speed keeps its row but gets no point, so the two series
        // together may hold fewer points than the table has rows.
        plotted += std::isnan(track.speed) ? 0 : 1;
    }
    EXPECT_EQ(window.liveSeries().count() + window.endedSeries().count(), plotted);
    EXPECT_EQ(window.table().headerData(1, Qt::Horizontal).toString(), "Amplitude\n(y)");
    EXPECT_TRUE(window.speedAxis().titleText().contains("sites/lattice step"));
    EXPECT_TRUE(window.amplitudeAxis().titleText().contains("units of y"));
    EXPECT_EQ(window.summary(), QString("%1 tracks, 6 followed, at step 600").arg(tracks.size()));

    // "Go" starts the tracks afresh.
    click("Button7");
    EXPECT_EQ(window.table().rowCount(), 0);
}

TEST_F(SolitonsWindowTest, BoxBallBlocksMoveTheirLengthPerStep) {
    trigger("Havecellsoliton1");
    tick();
    // Blocks of 1, 3 and 4 balls with the longest in front: they draw apart instead of meeting, so
    // each keeps a steady speed over the five steps.
    std::string row = "1000111000001111";
    row.append(40, '0');
    form->apply(lab->enterRow(row));
    tick();
    SolitonsWindow& window = openWindow();
    click("Button7");
    tick(5);
    click("Button2");
    ASSERT_EQ(window.table().rowCount(), 3);
    EXPECT_EQ(window.table().headerData(1, Qt::Horizontal).toString(), "Length\n(balls)");
    EXPECT_EQ(window.table().headerData(2, Qt::Horizontal).toString(), "Speed\n(boxes/step)");
    // Compares displayed texts: the block of 3 must read the same in both columns, as it moves 3
    // boxes a step.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(cell(window, row, 1), cell(window, row, 2)) << row;
    EXPECT_TRUE(window.amplitudeAxis().titleText().contains("balls"));
    EXPECT_EQ(window.windowTitle(), "Solitons — box-ball row of 56 boxes");
}

// The points of a series, for comparing with what the tracker reports.
QList<QPointF> pointsOf(const QXYSeries& series) { return series.points(); }

TEST_F(SolitonsWindowTest, CollisionsTableErrorBarsAndTheSmallAmplitudeLaw) {
    runSixSolitons(1600);  // 8,000 steps: every pair has met
    click("Button2");
    SolitonsWindow& window = openWindow();
    const std::vector<Track> tracks = lab->tracker().tracks();

    // One row per collision of each track, in the export's order.
    int row = 0;
    QAbstractItemModel& collisions = window.collisionsTable();
    for (const Track& t : tracks) {
        for (const Collision& c : t.collisions) {
            // Stops before a read past the table's end; the count after the loops catches surplus
            // rows.
            ASSERT_LT(row, collisions.rowCount());
            const auto at = [&](int column) {
                return collisions.data(collisions.index(row, column)).toString();
            };
            EXPECT_EQ(at(0), QString::number(t.id));
            EXPECT_EQ(at(1), QString::number(c.otherId));
            EXPECT_EQ(at(2), QString::number(c.step));
            // The shift has three fixed decimals, its error two significant digits; either is a
            // dash when it is nan.
            EXPECT_EQ(at(3), std::isnan(c.phaseShift) ? "—" : QString::number(c.phaseShift, 'f', 3));
            EXPECT_EQ(at(4),
                      std::isnan(c.phaseShiftError) ? "—" : QString::number(c.phaseShiftError, 'g', 2));
            ++row;
        }
    }
    // Without this the nested loops would pass on a run where no track had met another.
    EXPECT_GT(row, 6);
    EXPECT_EQ(collisions.rowCount(), row);

    // A bar from speed - error to speed + error at each measured track.
    const std::vector<QLineSeries*> bars = window.errorBars();
    std::size_t measured = 0;
    for (const Track& t : tracks) {
        // A track whose error is nan or zero has no bar, and the index moves on only for the
        // others. Bar k therefore belongs to the k-th measured track, not to the track at index k.
        if (!std::isfinite(t.speedError) || !(t.speedError > 0.0)) continue;
        ASSERT_LT(measured, bars.size());
        const QList<QPointF> bar = pointsOf(*bars[measured++]);
        ASSERT_EQ(bar.size(), 2);
        EXPECT_DOUBLE_EQ(bar[0].x(), t.meanAmplitude);
        EXPECT_DOUBLE_EQ(bar[1].x(), t.meanAmplitude);
        EXPECT_DOUBLE_EQ(bar[0].y(), t.speed - t.speedError);
        EXPECT_DOUBLE_EQ(bar[1].y(), t.speed + t.speedError);
    }
    EXPECT_GE(measured, 6u);
    EXPECT_EQ(bars.size(), measured);

    // The law of "4) Make 6 solitons" (small-c form, a dropped, b = 1/n,
    // c = exp(-k), s = 1) about its background y0: V = 2 (b y0 + c) + (2/3) b (A/3).
    std::vector<double> sample;
    // Taken from the profile as the stopped run left it; a further tick could move the background
    // away from the one the law was drawn about.
    const double y0 = ProfileBackground(std::span<const double>(model->profile, 50), sample);
    const double b = 1.0 / model->nDivisor;
    // This c already contains b y0, so the law becomes 2c + 2bA/9: it gives 2c at A = 0 and has
    // risen by b at A = 4.5.
    const double c = b * y0 + std::exp(-double(model->kExponent));
    const QList<QPointF> law = pointsOf(window.lawSeries());
    ASSERT_GE(law.size(), 10);
    EXPECT_TRUE(window.lawSeries().isVisible());
    for (const QPointF& p : law) EXPECT_NEAR(p.y(), 2.0 * c + 2.0 * b * (p.x() / 3.0) / 3.0, 1e-12) << p.x();
}

TEST_F(SolitonsWindowTest, AnEmptyPlotStartsAtZero) {
    SolitonsWindow& window = openWindow();
    EXPECT_EQ(window.table().rowCount(), 0);
    EXPECT_EQ(window.amplitudeAxis().min(), 0.0);
    EXPECT_GT(window.amplitudeAxis().max(), 1.0);
    EXPECT_EQ(window.speedAxis().min(), 0.0);
    EXPECT_GT(window.speedAxis().max(), 0.0);
    EXPECT_LE(window.speedAxis().max(), 0.1) << "sites per step of the lattice's pulses";
}

TEST_F(SolitonsWindowTest, TheNoiseRuleGoesToTheLaboratorysTracker) {
    SolitonsWindow& window = openWindow();
    EXPECT_EQ(window.spreadFactorBox().value(), kDefaultSpuriousRule.spreadFactor);
    EXPECT_EQ(window.minLifetimeBox().value(), kDefaultSpuriousRule.minLifetime);
    runSixSolitons(50);  // 250 steps: younger than the default lifetime
    click("Button2");
    EXPECT_EQ(window.table().rowCount(), 0);
    // With the run stopped, the six tracks can only appear because those already held are judged
    // again: at 250 steps they pass a lifetime of 100.
    window.minLifetimeBox().setValue(100);
    EXPECT_EQ(lab->tracker().spuriousRule().minLifetime, 100);
    EXPECT_EQ(window.table().rowCount(), 6) << "shown at once under the new rule";
    window.spreadFactorBox().setValue(2.5);
    EXPECT_EQ(lab->tracker().spuriousRule().spreadFactor, 2.5);
}

TEST_F(SolitonsWindowTest, ExportsTracksCollisionsAndThePlot) {
    runSixSolitons(1000);
    click("Button2");
    SolitonsWindow& window = openWindow();
    const std::vector<Track> tracks = lab->tracker().tracks();
    const auto read = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll().toStdString();
    };
    const auto action = [&window](const char* name) {
        auto* item = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    };

    // The sink gives this path as the user's answer to the file dialog, so it has to be set before
    // the action is triggered.
    sink.saveAnswer = folder.filePath("tracks.csv");
    action("ExportTracks1")->trigger();
    EXPECT_EQ(read(sink.saveAnswer), TracksCsv(tracks));
    sink.saveAnswer = folder.filePath("collisions.csv");
    action("ExportCollisions1")->trigger();
    EXPECT_EQ(read(sink.saveAnswer), CollisionsCsv(tracks));

    // With the parameters line on, it heads both, as it heads every CSV export.
    trigger("CsvParameters1");
    sink.saveAnswer = folder.filePath("tracks2.csv");
    action("ExportTracks1")->trigger();
    const std::string withLine = read(sink.saveAnswer);
    ASSERT_TRUE(withLine.starts_with("# Lattirune")) << withLine.substr(0, 40);
    EXPECT_EQ(withLine.substr(withLine.find('\n') + 1), TracksCsv(tracks));
    // The line break is looked up in the tracks file, which works because both exports open with a
    // parameters line of the same length.
    EXPECT_EQ(form->solitons().csv(false).substr(withLine.find('\n') + 1), CollisionsCsv(tracks));

    sink.saveAnswer = folder.filePath("plot.png");
    action("ExportPlotPng1")->trigger();
    const QImage png(sink.saveAnswer);
    EXPECT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), window.plotImage().size());
    sink.saveAnswer = folder.filePath("plot.svg");
    action("ExportPlotSvg1")->trigger();
    const std::string svg = read(sink.saveAnswer);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // A file that cannot be written says so.
    unexpectedMessagesAllowed = true;
    sink.saveAnswer = folder.filePath("no/such/folder/tracks.csv");
    action("ExportTracks1")->trigger();
    // Exactly one message also shows that the exports before it succeeded in silence.
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Export tracks (CSV): The tracks could not be written to"));
}

TEST_F(SolitonsWindowTest, CopiesTheSelectedRowsOfTheTableInUse) {
    runSixSolitons(1600);
    click("Button2");
    SolitonsWindow& window = openWindow();
    const std::vector<Track> tracks = lab->tracker().tracks();
    ASSERT_GE(tracks.size(), 3u);

    // Rows 0 and 2 of the tracks, sorted by id as shown.
    QTableView& view = window.tableView();
    // Selected in the order 2, 0 while the expected CSV has 0 before 2: the copy follows the
    // table, not the order of selection.
    view.selectionModel()->select(view.model()->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(view.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::vector<Track> picked{tracks[0], tracks[2]};
    EXPECT_EQ(window.selectedCsv(), TracksCsv(picked));
    window.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), TracksCsv(picked));

    // The second collision row in the collisions table.
    QTableView& collisions = window.collisionsView();
    // Sorted by track so that row 1 of the view is the second row of the export.
    collisions.sortByColumn(0, Qt::AscendingOrder);
    ASSERT_GE(collisions.model()->rowCount(), 2);
    collisions.selectionModel()->select(collisions.model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::string copied = window.selectedCsv();
    const std::string all = CollisionsCsv(tracks);
    const std::size_t second = all.find('\n', all.find('\n') + 1) + 1;  // past the header and row 0
    // Row 1 is cut out together with its line break, because the copied text ends with one too.
    EXPECT_EQ(copied, "track,other_track,step,phase_shift,phase_shift_error\n" +
                          all.substr(second, all.find('\n', second) + 1 - second));
}

}  // namespace
}  // namespace lattirune::testing
