// "Exploring part" ▸ "Sweep…": the dialog, its runs in the background, the
// plot, the table and the CSV.
#include "window/sweep_dialog.h"

#include <QAbstractAxis>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <chrono>
#include <future>

#include "display/sweep_plot.h"
#include "display/sweep_table_model.h"
#include "window/radio_group.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// Works the dialog as a user would: texts go into its fields, buttons are clicked, and results are
// read back from the table, the plot and the status label. Controls are found by object name, so
// renaming one in the dialog breaks these tests at run time, not at compile time.
class SweepDialogTest : public FolderWindowTest {
protected:
    // The dialog is looked up below form, so the reference is good only as long as form lives. A
    // second call triggers the action again and must lead to the same object.
    SweepDialog& openDialog() {
        trigger("Sweep1");
        auto* dialog = form->findChild<SweepDialog*>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    template <typename W>
    W& control(SweepDialog& dialog, const char* name) {
        auto* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    // axis is the suffix of the field names: empty for the first parameter, "2" for the second, as
    // in sweepFrom2. The texts go in unparsed, so a test can also enter what is not a number.
    void setRange(SweepDialog& dialog, const char* from, const char* to, const char* step,
                  const QString& axis = {}) {
        control<QLineEdit>(dialog, ("sweepFrom" + axis).toLatin1()).setText(from);
        control<QLineEdit>(dialog, ("sweepTo" + axis).toLatin1()).setText(to);
        control<QLineEdit>(dialog, ("sweepStep" + axis).toLatin1()).setText(step);
    }
    // Presses "Run" and lets the window's event loop go on until the sweep ends.
    void runToEnd(SweepDialog& dialog, int timeoutMs = 60000) {
        // The spy must exist before the click, or an end signalled at once would be missed. wait
        // sees only signals that come after it starts, hence the look at count first.
        QSignalSpy ended(&dialog, &SweepDialog::sweepEnded);
        control<QPushButton>(dialog, "sweepRun").click();
        ASSERT_TRUE(ended.count() > 0 || ended.wait(timeoutMs)) << "the sweep did not end";
        EXPECT_FALSE(dialog.isRunning());
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString cell(SweepDialog& dialog, int row, int column) {
        const SweepTableModel& table = dialog.table();
        return table.data(table.index(row, column)).toString();
    }
    QString header(SweepDialog& dialog, int column) {
        return dialog.table().headerData(column, Qt::Horizontal).toString();
    }
};

TEST_F(SweepDialogTest, AHeightSweepOfDetTimeFillsTheTableAndTheLine) {
    SweepDialog& dialog = openDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal()) << "the window goes on while a sweep runs";
    EXPECT_EQ(&openDialog(), &dialog) << "one dialog, brought to the front";

    // The default: "det. time", the first stick's height.
    setRange(dialog, "185", "205", "5");
    runToEnd(dialog);
    const QString status = control<QLabel>(dialog, "sweepStatus").text();
    EXPECT_TRUE(status.startsWith("5 runs in ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(": 5 arrived, 0 at the limit, 0 blew up, 0 faulted."))
        << status.toStdString();

    // Both ends belong to the range: 185, 190, 195, 200 and 205 make five rows, and row 2 is the
    // height 195.
    ASSERT_EQ(dialog.table().rowCount(), 5);
    EXPECT_EQ(header(dialog, 0), "height1");
    EXPECT_EQ(header(dialog, 1), "steps");
    EXPECT_EQ(cell(dialog, 2, 0), "195");
    EXPECT_EQ(cell(dialog, 2, 1), "4962");
    EXPECT_EQ(cell(dialog, 2, 2), "arrival");
    EXPECT_EQ(cell(dialog, 0, 1), "5204");

    // The plot: travel time over the height, one dot per run.
    EXPECT_FALSE(dialog.showsHeatMap());
    const QList<QPointF> dots = dialog.lineChart().dots()->points();
    ASSERT_EQ(dots.size(), 5);
    EXPECT_EQ(dots[2], QPointF(195, 4962));
    // Its axis says in words what was varied.
    const QList<QAbstractAxis*> across = dialog.lineChart().chart()->axes(Qt::Horizontal);
    ASSERT_EQ(across.size(), 1);
    EXPECT_EQ(across.front()->titleText(), "height of the first pulse, in hundredths (height1)");
    auto& progress = control<QProgressBar>(dialog, "sweepProgress");
    EXPECT_EQ(progress.value(), progress.maximum());
    EXPECT_EQ(progress.maximum(), 5);

    // Another quantity replots the same rows.
    control<QComboBox>(dialog, "sweepQuantity").setCurrentIndex(1);
    // Index 1 is the final sum. The run of height 195, in hundredths, ends with a sum of 1.95, and
    // the small tolerance keeps the check clear of rounding.
    EXPECT_NEAR(dialog.lineChart().dots()->points()[2].y(), 1.95, 1e-5);
}

TEST_F(SweepDialogTest, TwoParametersMakeAHeatMap) {
    SweepDialog& dialog = openDialog();
    setRange(dialog, "150", "250", "50");
    control<QCheckBox>(dialog, "sweepGrid").setChecked(true);
    // The parameter's enum value serves as the index, so the box must list the parameters in the
    // order of SweepParameter.
    control<QComboBox>(dialog, "sweepParameter2").setCurrentIndex(int(SweepParameter::StepsPerTick));
    setRange(dialog, "1", "3", "1", "2");
    runToEnd(dialog);

    ASSERT_EQ(dialog.table().rowCount(), 9);
    // Two columns share this heading: column 1 is the second parameter, steps per tick, and column
    // 2 the steps the run took.
    EXPECT_EQ(header(dialog, 1), "steps");
    EXPECT_EQ(header(dialog, 2), "steps");
    EXPECT_TRUE(dialog.showsHeatMap());
    const QImage& cells = dialog.heatMap().cells();
    // One pixel stands for one run. Image rows count downwards, so the second parameter's largest
    // value is in row 0: (0, 0) is height 150 at 3 steps per tick, (2, 2) is height 250 at 1.
    ASSERT_EQ(cells.size(), QSize(3, 3));
    // The longest travel time, the lowest pulse at the most steps per tick,
    // is the top of the scale; the shortest its bottom.
    EXPECT_EQ(cells.pixelColor(0, 0), SweepHeatMap::colourAt(1.0));
    EXPECT_EQ(cells.pixelColor(2, 2), SweepHeatMap::colourAt(0.0));
}

TEST_F(SweepDialogTest, CurrentSweepsACopyOfTheWindowsLaboratory) {
    trigger("dettime1");
    SweepDialog& dialog = openDialog();
    auto& base = control<QComboBox>(dialog, "sweepBase");
    // The last entry of the box is the window's own laboratory, here as dettime1 has set it up.
    base.setCurrentIndex(base.count() - 1);
    control<QComboBox>(dialog, "sweepParameter").setCurrentIndex(int(SweepParameter::CoefA));
    // FROM equal to TO is a valid range of one value, so the sweep makes a single run. With a = 0
    // it takes the same 4962 steps as height 195 in the first test.
    setRange(dialog, "0", "0", "1");
    runToEnd(dialog);
    ASSERT_EQ(dialog.table().rowCount(), 1);
    EXPECT_EQ(cell(dialog, 0, 1), "4962");
    // The window's own run is where it was.
    EXPECT_EQ(model->tickCount, 0);
    EXPECT_TRUE(form->Timer1().isEnabled());
}

TEST_F(SweepDialogTest, CancelStopsTheRunsAndKeepsTheFinishedOnes) {
    SweepDialog& dialog = openDialog();
    // Runs to the step limit of a million: long enough to be caught running.
    control<QComboBox>(dialog, "sweepParameter").setCurrentIndex(int(SweepParameter::CoefA));
    // 1000 to 100000 by 1000 is 100 values, so fewer than 100 rows at the end shows that the
    // cancel cut the sweep short.
    setRange(dialog, "1000", "100000", "1000");
    QSignalSpy ended(&dialog, &SweepDialog::sweepEnded);
    control<QPushButton>(dialog, "sweepRun").click();
    ASSERT_TRUE(dialog.isRunning());
    EXPECT_FALSE(control<QPushButton>(dialog, "sweepRun").isEnabled());
    EXPECT_TRUE(control<QPushButton>(dialog, "sweepCancel").isEnabled());
    control<QPushButton>(dialog, "sweepCancel").click();
    // Cancel only asks the runs to stop; the end is reported later, from the event loop, which
    // wait keeps going.
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(dialog.result().cancelled);
    EXPECT_LT(dialog.table().rowCount(), 100);
    EXPECT_TRUE(control<QLabel>(dialog, "sweepStatus").text().startsWith("Cancelled after"));
    EXPECT_TRUE(control<QPushButton>(dialog, "sweepRun").isEnabled());
}

TEST_F(SweepDialogTest, RowsAndDotsComeAsRunsFinish) {
    SweepDialog& dialog = openDialog();
    // Runs to the step limit of a million, two at a time: the first rows
    // are in long before the last run ends.
    control<QComboBox>(dialog, "sweepParameter").setCurrentIndex(int(SweepParameter::CoefA));
    control<QComboBox>(dialog, "sweepQuantity").setCurrentIndex(1);  // the final sum: every run has one
    setRange(dialog, "1000", "100000", "1000");
    QSignalSpy ended(&dialog, &SweepDialog::sweepEnded);
    control<QPushButton>(dialog, "sweepRun").click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.table().rowCount() > 0, 60000);
    EXPECT_TRUE(dialog.isRunning());
    // The event loop does not run between here and the cancel, so table and plot can be compared
    // without new rows slipping in.
    const int rows = dialog.table().rowCount();
    EXPECT_LT(rows, 100);
    EXPECT_EQ(dialog.lineChart().dots()->points().size(), rows);
    // Runs side by side may finish out of order, so a row has to go in at the place of its value
    // rather than at the end. With a single row there is nothing to compare.
    for (int row = 1; row < rows; ++row)
        EXPECT_LT(cell(dialog, row - 1, 0).toDouble(), cell(dialog, row, 0).toDouble()) << "in value order";
    EXPECT_FALSE(control<QPushButton>(dialog, "sweepExport").isEnabled())
        << "nothing to export until it ends";
    control<QPushButton>(dialog, "sweepCancel").click();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(60000));
    // Not an exact count, since more runs may have finished between the count above and the
    // cancel.
    EXPECT_GE(dialog.table().rowCount(), rows) << "the finished rows stay";
}

TEST_F(SweepDialogTest, LogarithmicAxesSpanWholeDecadesAndLeaveOutWhatTheyCannotShow) {
    SweepDialog& dialog = openDialog();
    setRange(dialog, "185", "205", "5");
    runToEnd(dialog);
    auto& logX = control<QCheckBox>(dialog, "sweepLogX");
    auto& logY = control<QCheckBox>(dialog, "sweepLogY");
    ASSERT_TRUE(logX.isEnabled());
    logY.setChecked(true);
    // Switching the scale swaps the axis object for one of another class, so the axis must be
    // fetched again after a change; the cast gives null for a linear one.
    auto* y = qobject_cast<QLogValueAxis*>(dialog.lineChart().axisY());
    ASSERT_NE(y, nullptr);
    // Travel times of 4,000 to 5,300 steps lie in the decade 1000 ... 10000.
    EXPECT_EQ(y->min(), 1000.0);
    EXPECT_EQ(y->max(), 10000.0);
    EXPECT_EQ(dialog.lineChart().dots()->points().size(), 5);
    EXPECT_EQ(dialog.lineChart().dots()->points()[2], QPointF(195, 4962));
    logX.setChecked(true);
    auto* x = qobject_cast<QLogValueAxis*>(dialog.lineChart().axisX());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->min(), 100.0);
    EXPECT_EQ(x->max(), 1000.0);
    logY.setChecked(false);
    EXPECT_NE(qobject_cast<QValueAxis*>(dialog.lineChart().axisY()), nullptr) << "linear again";

    // a = 0 has no place on a logarithmic axis; the other values keep theirs.
    control<QComboBox>(dialog, "sweepParameter").setCurrentIndex(int(SweepParameter::CoefA));
    control<QComboBox>(dialog, "sweepQuantity").setCurrentIndex(1);
    // logX is still ticked here, so the new sweep over 0, 0.5 and 1 meets a logarithmic axis from
    // the start.
    setRange(dialog, "0", "1", "0.5");
    runToEnd(dialog);
    // The table keeps the row for a = 0; just the plot leaves it out.
    ASSERT_EQ(dialog.table().rowCount(), 3);
    const QList<QPointF> dots = dialog.lineChart().dots()->points();
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(dots[0].x(), 0.5);
    EXPECT_EQ(dots[1].x(), 1.0);
    logX.setChecked(false);
    EXPECT_EQ(dialog.lineChart().dots()->points().size(), 3);

    // A grid is a heat map: no axis to take the logarithm of.
    control<QCheckBox>(dialog, "sweepGrid").setChecked(true);
    setRange(dialog, "1", "2", "1", "2");
    runToEnd(dialog);
    EXPECT_TRUE(dialog.showsHeatMap());
    EXPECT_FALSE(logX.isEnabled());
    EXPECT_FALSE(logY.isEnabled());
}

TEST_F(SweepDialogTest, ControlsThatMakeNoSweepSayWhy) {
    SweepDialog& dialog = openDialog();
    // The cases fail for different reasons: text that is no number, a negative step from 50 up to
    // 300, and a fraction where the height needs a whole number. The parameter a, by contrast,
    // takes 0.5 in the test above.
    const struct Row {
        const char* from;
        const char* to;
        const char* step;
        const char* status;
    } rows[] = {
        {"abc", "300", "5", "Not run: FROM \"abc\" is not a number."},
        {"50", "300", "-5", "Not run: STEP must lead from FROM to TO."},
        {"50.5", "60", "5", "Not run: height1 = 50.5 is not a whole number."},
    };
    for (const Row& row : rows) {
        setRange(dialog, row.from, row.to, row.step);
        control<QPushButton>(dialog, "sweepRun").click();
        EXPECT_FALSE(dialog.isRunning());
        EXPECT_EQ(control<QLabel>(dialog, "sweepStatus").text(), row.status);
    }
    EXPECT_FALSE(control<QPushButton>(dialog, "sweepExport").isEnabled());
}

TEST_F(SweepDialogTest, ExportWritesTheCsvThatSaysHowToRepeatTheSweep) {
    SweepDialog& dialog = openDialog();
    setRange(dialog, "190", "195", "5");
    runToEnd(dialog);
    // The sink answers the save dialog in the user's place, so the path has to be set before the
    // click.
    sink.saveAnswer = path("sweep.csv");
    control<QPushButton>(dialog, "sweepExport").click();
    ASSERT_EQ(sink.dialogs.size(), 1);
    EXPECT_TRUE(sink.dialogs[0].startsWith("Export sweep (CSV): "));
    QFile file(path("sweep.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.startsWith("# lattirune sweep\n# base = dettime\n# vary height1 = 190 195\n"));
    // The first column is headed "value" here, not "height1" as in the table; the parameter's name
    // stands in the "vary" line instead.
    EXPECT_TRUE(csv.contains("\nvalue,steps,end,sum,peak1,peak2,peak3,peak4,peak5,peak6\n190,5080,arrival,"));
    EXPECT_TRUE(csv.contains("\n195,4962,arrival,"));

    // A file that cannot be written says so.
    sink.saveAnswer = path("no/such/folder/sweep.csv");
    unexpectedMessagesAllowed = true;
    control<QPushButton>(dialog, "sweepExport").click();
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Export sweep (CSV): The sweep could not be written to"));
}

TEST_F(SweepDialogTest, ClosingTheWindowDuringASweepWaitsForItsThreads) {
    SweepDialog& dialog = openDialog();
    control<QComboBox>(dialog, "sweepParameter").setCurrentIndex(int(SweepParameter::CoefA));
    setRange(dialog, "1000", "100000", "1000");
    control<QPushButton>(dialog, "sweepRun").click();
    ASSERT_TRUE(dialog.isRunning());
    // Copied out before the dialog is destroyed: after form.reset() neither the dialog nor its job
    // may be touched, while a shared_future keeps its state alive by itself.
    const std::shared_future<void> ended = dialog.job().ended();
    form.reset();  // deletes the dialog: it cancels and joins before it is gone
    // A wait of zero seconds just polls, so "ready" means the thread had ended before reset
    // returned.
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the sweep's thread was still running when the dialog was gone";
}

}  // namespace
}  // namespace lattirune::testing
