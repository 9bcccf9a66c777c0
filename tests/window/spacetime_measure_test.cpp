/*
 * Drives the space-time diagram with real wheel, mouse and key events and checks what it reports
 * and paints. Ticks of a run add rows to the record, the view maps rows and sites to pixels, and
 * the tests use that same mapping to aim the pointer and to pick pixels from grabbed images. A
 * mapping is a snapshot, so it is fetched after the window has its size and the view its framing.
 * Expected values come from the record, the tracker or the model's profile, and file dialogs are
 * answered by the fixture's sink.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "analysis/spacetime_csv.h"
#include "display/spacetime_paint.h"
#include "display/spacetime_record.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "lab/lab_observer.h"
#include "window/radio_group.h"
#include "window/spacetime_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// The space-time diagram as a measuring tool: rows with their steps, the
// view's zoom, drag and fit, the pointer's read-out, the two-click speed,
// the tracks drawn over it, crisp or smooth sites, and the matrix export.
class SpaceTimeMeasureTest : public FolderWindowTest {
protected:
    // The record belongs to the form's controls and not to the window, so rows are gathered and
    // can be read even when the window was never opened.
    const SpaceTimeRecord& record() { return form->spaceTime().record(); }
    SpaceTimeWindow& openWindow() {
        trigger("SpaceTime1");
        SpaceTimeWindow* window = form->spaceTime().window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The view at a known size, painted.
    SpaceTimeView& sizedView(SpaceTimeWindow& window) {
        // The new size reaches the view only through the event loop; a mapping taken before the
        // events are processed could still belong to the old size.
        window.resize(640, 820);
        QCoreApplication::processEvents();
        return window.view();
    }
    // The centre of the map alone, without the margins round it, so that a zoom here keeps the
    // middle site in the middle.
    static QPointF centre(const SpaceTimeView& view) {
        return QRectF(spaceTimeMapRect(view.rect())).center();
    }
    // One notch of a wheel is 120 units of angle. A positive count zooms in, to 0.8 of the span a
    // notch, and a negative one zooms out. sendEvent delivers at once, so the viewport can be read
    // right after the call.
    static void wheel(SpaceTimeView& view, QPointF at, int notches, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
};

TEST_F(SpaceTimeMeasureTest, RowsKeepTheStepsOfTheirTicks) {
    runSixSolitons(3);
    const SpaceTimeHistory& history = record().history();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.step(0), 5) << "five lattice steps a tick";
    EXPECT_EQ(history.step(2), 15);
    // The history is indexed from the oldest row, so the last index holds the step the lattice has
    // reached: three ticks give 5, 10 and 15.
    EXPECT_EQ(history.step(2), model->tickCount);

    // Box-ball rows count the automaton's steps, which leave tickCount alone.
    trigger("Havecellsoliton1");
    tick();
    click("Button7");
    tick(4);
    EXPECT_TRUE(record().cells());
    // Four rows and not five: the tick before "Go" is no part of the new run.
    ASSERT_EQ(record().rowCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record().history().step(std::size_t(i)), i + 1);
}

TEST_F(SpaceTimeMeasureTest, HoldsTheWholeRunAndShowsTheNewestRowsUntilFitted) {
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(800);
    ASSERT_EQ(record().rowCount(), 800) << "not only the last 600 ticks";
    SpaceTimeView& view = sizedView(window);

    SpaceTimeViewport seen = view.viewport();
    EXPECT_EQ(view.framing(), SpaceTimeView::Framing::Newest);
    // By default the view spans 600 rows ending at the newest, so with 800 rows it begins at 800 -
    // 600 = 200.
    EXPECT_DOUBLE_EQ(seen.rowSpan, 600.0);
    EXPECT_DOUBLE_EQ(seen.firstRow, 200.0);
    EXPECT_DOUBLE_EQ(seen.siteSpan, 50.0);

    // The wheel zooms round the pointer; a following view goes on following.
    wheel(view, centre(view), 1);
    seen = view.viewport();
    EXPECT_EQ(view.framing(), SpaceTimeView::Framing::Newest);
    EXPECT_DOUBLE_EQ(seen.rowSpan, 480.0);
    // While following, the rows stay fixed at their newest end: 800 - 480 = 320, and not the 260
    // that a zoom round the centre would give. The sites do keep their centre: 25 - 40 / 2 = 5.
    EXPECT_DOUBLE_EQ(seen.firstRow, 320.0);
    EXPECT_DOUBLE_EQ(seen.siteSpan, 40.0);
    EXPECT_DOUBLE_EQ(seen.firstSite, 5.0);
    // Zooming out undoes the step for the rows, 480 / 0.8 = 600, and with Control held the 40
    // sites stay as they are.
    wheel(view, centre(view), -1, Qt::ControlModifier);  // the steps only
    EXPECT_DOUBLE_EQ(view.viewport().rowSpan, 600.0);
    EXPECT_DOUBLE_EQ(view.viewport().siteSpan, 40.0);

    // A drag down shows older rows and stops following.
    const QPointF from = centre(view);
    // Taken before the drag to turn pixels into rows. The two ends differ by exactly 120 pixels,
    // as both round alike, and the shift counts from the press and not from the first move.
    const double rowHeight = view.mapping().rowHeight();
    QTest::mousePress(&view, Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(&view, (from + QPointF(0, 10)).toPoint());
    QTest::mouseMove(&view, (from + QPointF(0, 120)).toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, (from + QPointF(0, 120)).toPoint());
    EXPECT_EQ(view.framing(), SpaceTimeView::Framing::Free);
    EXPECT_NEAR(view.viewport().firstRow, 200.0 - 120.0 / rowHeight, 1e-9);
    EXPECT_TRUE(view.measureText().isEmpty()) << "a drag is no click";

    window.findChild<QAction*>("FitRun1")->trigger();
    seen = view.viewport();
    EXPECT_EQ(view.framing(), SpaceTimeView::Framing::WholeRun);
    EXPECT_DOUBLE_EQ(seen.firstRow, 0.0);
    EXPECT_DOUBLE_EQ(seen.rowSpan, 800.0);
    EXPECT_DOUBLE_EQ(seen.siteSpan, 50.0);
    tick(10);
    // The ten new rows lengthen the span instead of pushing out old ones, with no second call of
    // the action.
    EXPECT_DOUBLE_EQ(view.viewport().rowSpan, 810.0) << "the fit follows the run";

    window.findChild<QAction*>("NewestSteps1")->trigger();
    EXPECT_EQ(view.framing(), SpaceTimeView::Framing::Newest);
    // Returning to the newest rows also restores the default span, which the fit had stretched to
    // 810.
    EXPECT_DOUBLE_EQ(view.viewport().rowSpan, 600.0);
}

TEST_F(SpaceTimeMeasureTest, PointerTellsSiteStepAndValueAndTwoClicksASpeed) {
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(300);
    SpaceTimeView& view = sizedView(window);
    window.findChild<QAction*>("FitRun1")->trigger();
    // Fetched after the fit: now all 300 rows lie on the map and a row's number gives its place
    // directly.
    const SpaceTimeMapping mapping = view.mapping();

    // The newest row, site 46 (the tallest pulse).
    const QPointF newest(mapping.xOfSite(46.5), mapping.yOfRow(299.5));
    // Halves aim at the middle of a site and of a row. Row 299 is the 300th tick, hence step 1500;
    // value() counts rows back from the newest, so the same row is 0 there.
    QTest::mouseMove(&view, newest.toPoint());
    EXPECT_EQ(view.hoverText(), QString("site 46, step 1500: y = %1").arg(record().value(0, 46), 0, 'g', 6));
    EXPECT_TRUE(window.statusText().startsWith("site 46, step 1500")) << window.statusText().toStdString();

    // Two clicks 100 ticks (500 steps) apart.
    const QPointF first(mapping.xOfSite(10.25), mapping.yOfRow(99.5));
    // Row r holds step 5 (r + 1): row 99 is step 500 and row 199 is step 1000. The sites differ by
    // 30.75 - 10.25 = 20.5.
    const QPointF second(mapping.xOfSite(30.75), mapping.yOfRow(199.5));
    const auto a = view.spotAt(first);
    const auto b = view.spotAt(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->step, 500);
    EXPECT_EQ(b->step, 1000);
    QTest::mouseClick(&view, Qt::LeftButton, {}, first.toPoint());
    EXPECT_TRUE(view.measureText().startsWith("Speed from site")) << view.measureText().toStdString();
    QTest::mouseClick(&view, Qt::LeftButton, {}, second.toPoint());
    // Clicks land on whole pixels, so the exact speed is worked out from the spots of the rounded
    // points. It may differ from 20.5 / 500 = 0.041 by a fifth of a site over the 500 steps.
    const double speed = (view.spotAt(second.toPoint())->site - view.spotAt(first.toPoint())->site) / 500.0;
    EXPECT_NEAR(speed, 20.5 / 500.0, 0.2 / 500.0);
    EXPECT_TRUE(view.measureText().startsWith(QString("Speed %1 sites per step").arg(speed, 0, 'g', 6)))
        << view.measureText().toStdString();
    EXPECT_TRUE(window.statusText().contains(view.measureText()));

    // Clicks on the same row give no speed; "Go" forgets the points.
    QTest::mouseClick(&view, Qt::LeftButton, {}, first.toPoint());
    // The third click begins a new pair and this one, 40 pixels to the right, ends it. Both are at
    // one step, so there is no time to divide by and the text has to say so.
    QTest::mouseClick(&view, Qt::LeftButton, {}, (first + QPointF(40, 0)).toPoint());
    EXPECT_TRUE(view.measureText().startsWith("Both points are at step 500"))
        << view.measureText().toStdString();
    click("Button2");
    click("Button7");
    EXPECT_TRUE(view.measureText().isEmpty());
}

TEST_F(SpaceTimeMeasureTest, TheSpeedAndTheReadOutAreShownWholeAtTheDefaultWidth) {
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(300);
    window.resize(560, 720);  // the window's size as designed
    QCoreApplication::processEvents();
    SpaceTimeView& view = window.view();
    window.findChild<QAction*>("FitRun1")->trigger();
    const SpaceTimeMapping mapping = view.mapping();
    // Points whose speed has all its digits: 20.5 sites in 500 steps.
    const QPointF first(mapping.xOfSite(10.25), mapping.yOfRow(99.5));
    // From row 99 to row 233 are 134 ticks or 670 steps, and the sites differ by 21.05. The speed,
    // near 0.0314179, does not end early, so the text takes its full width.
    const QPointF second(mapping.xOfSite(31.3), mapping.yOfRow(233.5));
    QTest::mouseClick(&view, Qt::LeftButton, {}, first.toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, second.toPoint());
    // The pointer must rest on the map after the clicks, as the read-out is the other of the two
    // lines expected below.
    QTest::mouseMove(&view, second.toPoint());
    ASSERT_TRUE(view.measureText().startsWith("Speed ")) << view.measureText().toStdString();
    ASSERT_FALSE(view.hoverText().isEmpty());
    QCoreApplication::processEvents();

    auto* status = window.findChild<QLabel*>("SpaceTimeStatusText");
    ASSERT_NE(status, nullptr);
    const QFontMetrics metrics = status->fontMetrics();
    const QStringList lines = status->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << "the read-out above the speed";
    EXPECT_EQ(lines[1], view.measureText());
    // Measured with the label's own font, so the check holds whatever font the platform gives.
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), status->contentsRect().width()) << line.toStdString();
    EXPECT_GE(status->contentsRect().height(), 2 * metrics.height()) << "both lines in sight";
}

TEST_F(SpaceTimeMeasureTest, TracksAreDrawnOverTheRowsTheyCross) {
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(200);
    SpaceTimeView& view = sizedView(window);
    window.findChild<QAction*>("FitRun1")->trigger();
    // Grabbed before the tracks are switched on, with the same size and framing, so that a pixel
    // that differs later differs because of a track.
    const QImage plain = view.grab().toImage();
    auto* shown = window.findChild<QAction*>("ShowTracks1");
    ASSERT_TRUE(shown->isCheckable());
    shown->trigger();
    EXPECT_TRUE(view.tracksShown());
    const QImage tracked = view.grab().toImage();

    const SpaceTimeMapping mapping = view.mapping();
    const std::vector<Track> tracks = lab->tracker().tracks();
    ASSERT_FALSE(tracks.empty());
    for (const Track& track : tracks) {
        // A sighting halfway through the track: its line passes there in white.
        const TrackPoint& point = track.points[track.points.size() / 2];
        // A track knows steps and the map knows rows. The result is empty for a step the record
        // has no row for, which must not happen here as the whole run is held.
        const std::optional<std::int64_t> row = rowOfStep(record(), point.step);
        ASSERT_TRUE(row.has_value());
        // Positions can run on past the ring's end, so they are folded back: 123.4 lies at 23.4 on
        // a ring of 50. The half puts the point in the middle of its site.
        const QPoint at =
            QPointF(mapping.xOfSite(std::fmod(point.position, 50.0) + 0.5), mapping.yOfRow(*row + 0.5))
                .toPoint();
        // The brightest of nine pixels is taken because rounding can put the line one pixel off.
        // White sums to 765 over the three channels, so 600 leaves room for soft edges.
        int lightest = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor colour = tracked.pixelColor(at + QPoint(dx, dy));
                lightest = std::max(lightest, colour.red() + colour.green() + colour.blue());
            }
        }
        EXPECT_GT(lightest, 600) << track.id << ": lighter than any colour of the scale";
        EXPECT_NE(tracked.pixel(at), plain.pixel(at)) << track.id;
    }
}

TEST_F(SpaceTimeMeasureTest, ALongRingHeldDecimatedIsShownInSitesOfTheRing) {
    // A ring of far more sites than the history keeps columns: its numbers,
    // its tracks and the read-out are in sites of the ring all the same.
    constexpr int kRing = 100000;
    SpaceTimeWindow& window = openWindow();
    // One tick sets up the experiment with its equation; the ring and the profile are then
    // replaced.
    runSixSolitons(1);
    (void)lab->setPoints(kRing);
    lab->setTracking(true);
    constexpr double kHeights[] = {2.25, 2.0, 1.5, 1.0, 0.5, 0.26};
    for (int i = 0; i < kRing; ++i) model->profile[i] = 0.0;
    // Single-site pulses 16666 sites apart, from 1000 to 84330. Only the first starts at a site
    // number that is also a column number.
    for (int k = 0; k < 6; ++k) model->profile[1000 + k * (kRing / 6)] = kHeights[k];
    // Stopping and starting again begins a new run from the profile just written, without the row
    // of the small ring.
    click("Button2");
    click("Button7");
    ASSERT_EQ(tick(200), 200);
    // Guards the rest of the test: with as many columns as sites, confusing the two would go
    // unnoticed.
    ASSERT_EQ(record().sites(), kSpaceTimeWidestRow);
    ASSERT_EQ(record().ringSites(), kRing);
    SpaceTimeView& view = sizedView(window);
    window.findChild<QAction*>("FitRun1")->trigger();
    const SpaceTimeMapping mapping = view.mapping();
    const QRectF& map = mapping.map;
    // Where the middle of a site of the ring lies across the map, from the
    // map's width alone.
    auto xOfRingSite = [&](double site) { return map.left() + (site + 0.5) / kRing * map.width(); };

    // The site axis: whole multiples of a nice number of sites from 0 to near
    // the ring's end, each at its site's place, and no two numbers touching.
    const QFontMetrics metrics(spaceTimeLabelFont());
    const std::vector<SiteTick> ticks = siteAxisTicks(mapping, record(), metrics);
    ASSERT_GE(ticks.size(), 3u);
    const std::int64_t every = ticks[1].site - ticks[0].site;
    EXPECT_EQ(ticks.front().site, 0);
    EXPECT_EQ(niceStep(double(every)), double(every));
    // The last number may be missing for want of room, but no more than that. With a spacing of
    // 20000, for example, the numbers would have to go past 59999, so ending at 60000 would pass
    // and at 40000 fail.
    EXPECT_GT(ticks.back().site, kRing - 1 - 2 * every) << "the numbers run to the ring's end";
    EXPECT_LE(ticks.back().site, kRing - 1);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_EQ(ticks[k].site, std::int64_t(k) * every);
        EXPECT_NEAR(ticks[k].x, xOfRingSite(double(ticks[k].site)), 1e-6) << ticks[k].site;
        if (k > 0) {
            // Numbers grow to the right, so the right one of two neighbours has at least as many
            // digits; its width is the gap needed between two centred labels.
            EXPECT_GT(ticks[k].x - ticks[k - 1].x, metrics.horizontalAdvance(QString::number(ticks[k].site)))
                << ticks[k].site;
        }
    }

    // Tracks: a sighting lies at its site of the ring, not at that site
    // counted round the columns.
    window.findChild<QAction*>("ShowTracks1")->trigger();
    const QImage tracked = view.grab().toImage();
    const std::vector<Track> tracks = lab->tracker().tracks();
    ASSERT_GE(tracks.size(), 3u);
    // Counts sightings at sites past the last column. Without some of them the loop could pass
    // even if sites were taken for column numbers.
    int beyondTheColumns = 0;
    for (const Track& track : tracks) {
        const TrackPoint& point = track.points[track.points.size() / 2];
        const double site = std::fmod(point.position, double(kRing));
        beyondTheColumns += site >= kSpaceTimeWidestRow ? 1 : 0;
        const std::optional<std::int64_t> row = rowOfStep(record(), point.step);
        ASSERT_TRUE(row.has_value());
        // Uses the place worked out from the map's width, not the view's own conversion, so an
        // error in that conversion cannot hide itself.
        const QPoint at = QPointF(xOfRingSite(site), mapping.yOfRow(*row + 0.5)).toPoint();
        int lightest = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor colour = tracked.pixelColor(at + QPoint(dx, dy));
                lightest = std::max(lightest, colour.red() + colour.green() + colour.blue());
            }
        }
        EXPECT_GT(lightest, 600) << track.id << " at site " << site;
    }
    EXPECT_GE(beyondTheColumns, 2) << "tracks whose site is no column number";

    // The read-out near a pulse in the newest row (a pixel spans some 200
    // sites): the site under the pointer, and the largest value of the sites
    // its column holds.
    const double pulse = std::fmod(tracks.front().points.back().position, double(kRing));
    // The middle of the newest row: after 200 ticks it is row 199, centred at 199.5.
    const QPoint at =
        QPointF(xOfRingSite(pulse), mapping.yOfRow(double(record().rowsAdded()) - 0.5)).toPoint();
    QTest::mouseMove(&view, at);
    const QString hover = view.hoverText();
    const QRegularExpressionMatch match =
        QRegularExpression(R"(^site (\d+), step (\d+): y = (\S+), the largest of sites (\d+)–(\d+)$)")
            .match(hover);
    ASSERT_TRUE(match.hasMatch()) << hover.toStdString();
    const std::int64_t site = match.captured(1).toLongLong();
    const std::int64_t first = match.captured(4).toLongLong();
    const std::int64_t last = match.captured(5).toLongLong();
    // A pixel covers many sites, so the expected site is worked out from the rounded pixel and not
    // from the pulse. One site of slack covers rounding at its edge.
    EXPECT_NEAR(double(site), std::floor((at.x() - map.left()) / map.width() * kRing), 1.0);
    EXPECT_EQ(match.captured(2).toLongLong(), model->tickCount);
    EXPECT_LE(first, site);
    EXPECT_GE(last, site);
    // A column holds floor(N/W) or one more sites.
    EXPECT_GE(last - first + 1, kRing / kSpaceTimeWidestRow);
    EXPECT_LE(last - first + 1, kRing / kSpaceTimeWidestRow + 1);
    // No tick has run since the newest row was recorded, so the model's profile still holds the
    // values that row was made from, and the maximum over all sites of the column can be checked
    // in full.
    double largest = model->profile[int(first)];
    for (std::int64_t i = first + 1; i <= last; ++i) largest = std::max(largest, model->profile[int(i)]);
    EXPECT_EQ(match.captured(3), QString::number(largest, 'g', 6));

    // The matrix as CSV names each column by the first site it holds,
    // floor(j * 100000 / 4096).
    sink.saveAnswer = path("long.csv");
    window.exportAction().trigger();
    QFile file(path("long.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string header = file.readLine().toStdString();
    // Column 3 begins at 300000 / 4096 = 73.2, so at site 73, and the last column, 4095, at site
    // 99975. The names are therefore 24 or 25 apart.
    EXPECT_TRUE(header.starts_with("step,0,24,48,73,97,")) << header.substr(0, 40);
    EXPECT_TRUE(header.ends_with(",99951,99975\n")) << header.substr(header.size() - 20);
}

TEST_F(SpaceTimeMeasureTest, SitesAreSharpBlocksOrBlendedAsChosen) {
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(50);
    SpaceTimeView& view = sizedView(window);
    // The tallest pulse of the newest row stands out from the site before it.
    int top = 1;
    // The search begins at site 1 so that the site before the tallest always exists; on equal
    // heights the first one stays.
    for (int site = 1; site < record().sites(); ++site)
        if (record().value(0, site) > record().value(0, top)) top = site;
    // If both sites had one colour, blending them would change nothing and the last check would
    // prove nothing.
    ASSERT_NE(record().colour(record().value(0, top - 1)), record().colour(record().value(0, top)));
    // Five sites across the map, round it.
    const SpaceTimeMapping before = view.mapping();
    // A factor of 0.1 across only: 50 sites become 5, wide enough to sample a site at its edge and
    // at its middle. The rows keep their scale.
    view.zoom(0.1, QPointF(before.xOfSite(top + 0.5), before.map.center().y()), Qt::Horizontal);
    const SpaceTimeMapping mapping = view.mapping();
    ASSERT_DOUBLE_EQ(mapping.view.siteSpan, 5.0);
    const int y = int(mapping.yOfRow(double(record().rowsAdded()) - 0.5));
    // Three pixels inside the left edge: still this site when sharp, but close enough to the site
    // before it to take on some of its colour when smooth.
    const int nearEdge = int(mapping.xOfSite(top)) + 3;
    const int middle = int(mapping.xOfSite(top + 0.5));
    ASSERT_TRUE(mapping.map.contains(QPointF(nearEdge, y)));

    const QImage crisp = view.grab().toImage();
    EXPECT_EQ(crisp.pixel(nearEdge, y), crisp.pixel(middle, y)) << "one block per site";
    EXPECT_EQ(crisp.pixel(middle, y), record().colour(record().value(0, top)));

    window.findChild<QAction*>("SmoothSites1")->trigger();
    EXPECT_TRUE(view.smooth());
    const QImage smooth = view.grab().toImage();
    EXPECT_NE(smooth.pixel(nearEdge, y), crisp.pixel(nearEdge, y)) << "blended with the site before";
}

TEST_F(SpaceTimeMeasureTest, MatrixExportsAsCsvFromTheWindow) {
    unexpectedMessagesAllowed = true;
    SpaceTimeWindow& window = openWindow();
    runSixSolitons(20);
    sink.saveAnswer = path("m.csv");
    window.exportAction().trigger();
    // The dialog proposes its own file name, while the sink answers with another; the file must be
    // written where the answer says.
    EXPECT_EQ(sink.dialogs.last(), "Export matrix (CSV): " + path("spacetime.csv"));
    QFile file(path("m.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), SpaceTimeCsv(record().history()));
    EXPECT_TRUE(sink.messages.isEmpty());

    sink.saveAnswer = path("missing/m.csv");
    window.exportAction().trigger();
    // The list was empty after the first export, so this one message belongs to the path whose
    // folder does not exist.
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(
        sink.messages[0].startsWith("Export matrix (CSV): The space-time matrix could not be written to "))
        << sink.messages[0].toStdString();
}

TEST_F(SpaceTimeMeasureTest, OpensOnTheScreenBesideTheRunControlsNamedAfterTheExperiment) {
    runSixSolitons(1);
    SpaceTimeWindow& window = openWindow();
    EXPECT_EQ(window.windowTitle(), "Space-time diagram — 4) Make 6 solitons");
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(frame));
    for (const char* name : {"Button7", "Button2", "RadioGroup5"}) {
        auto* control = widget<QWidget>(name);
        // Compared in screen coordinates and with the window's frame included, so the title bar
        // must not cover a run control either.
        EXPECT_FALSE(frame.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name;
    }
    trigger("Havecellsoliton1");
    tick();  // the preview
    form->Button7Click();
    tick();
    // The window stayed open while the experiment changed, so its title has to follow the new run.
    EXPECT_EQ(window.windowTitle(), "Space-time diagram — box-ball row of 50 boxes");
    EXPECT_EQ(window.view().framing(), SpaceTimeView::Framing::WholeRun) << "a box-ball run is shown whole";

    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Shown again so that the second shortcut has a visible window to close.
    openWindow();
    pressOn(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace lattirune::testing
