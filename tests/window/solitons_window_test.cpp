#include "display/solitons_window.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "window/radio_group.h"
#include "window/solitons_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class SolitonsWindowTest : public WindowTest {
protected:
    SolitonsWindow& openWindow() {
        trigger("Solitons1");
        SolitonsWindow* window = form->solitons().window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    QString cell(SolitonsWindow& window, int row, int column) {
        return window.table().data(window.table().index(row, column)).toString();
    }
    // The window's frame in screen pixels, and those of the controls it must not hide.
    static QRect frameOf(const QWidget& w) { return w.frameGeometry(); }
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

    pressOn(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(form->Timer1().isEnabled()) << "Escape there closes the window; it does not stop the run";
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
    ASSERT_GE(tracks.size(), 6u);
    ASSERT_EQ(window.table().rowCount(), int(tracks.size()));
    int plotted = 0;
    for (int row = 0; row < int(tracks.size()); ++row) {
        const Track& track = tracks[std::size_t(row)];
        EXPECT_EQ(cell(window, row, 0), QString::number(track.id));
        EXPECT_EQ(cell(window, row, 3), "5");
        EXPECT_EQ(cell(window, row, 4), QString::number(track.lastStep));
        EXPECT_EQ(cell(window, row, 5), QString::number(track.collisions.size()));
        EXPECT_EQ(cell(window, row, 2), std::isnan(track.speed) ? "—" : QString::number(track.speed, 'g', 5));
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
    form->apply(lab->enterRow("1000111000001111" + std::string(40, '0')));
    tick();
    SolitonsWindow& window = openWindow();
    click("Button7");
    tick(5);
    click("Button2");
    ASSERT_EQ(window.table().rowCount(), 3);
    EXPECT_EQ(window.table().headerData(1, Qt::Horizontal).toString(), "Length\n(balls)");
    EXPECT_EQ(window.table().headerData(2, Qt::Horizontal).toString(), "Speed\n(boxes/step)");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(cell(window, row, 1), cell(window, row, 2)) << row;
    EXPECT_TRUE(window.amplitudeAxis().titleText().contains("balls"));
    EXPECT_EQ(window.windowTitle(), "Solitons — box-ball row of 56 boxes");
}

}  // namespace
}  // namespace lattirune::testing
