/*
 * Reads a sweep request from the controls, runs it as a job beside the window and shows its rows
 * as a table and a plot. run() checks the request, starts m_job and clears the old rows; progress,
 * rows so far and the result return as queued calls to showProgress, showRowsSoFar and finish, so
 * the widgets are touched in the window's thread alone. The rows and their request are kept
 * together in m_tableModel, which the plots and the CSV export read, and showResult is the way new
 * ones get there.
 */
#include "window/sweep_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <span>

#include "display/sweep_plot.h"
#include "display/sweep_table_model.h"
#include "initial/presets.h"
#include "lab/lab.h"
#include "model/number_text.h"
#include "storage/file_io.h"
#include "sweep/sweep_arguments.h"
#include "sweep/sweep_duration.h"
#include "window/export_controls.h"
#include "window/form1.h"

namespace lattirune {

namespace {

// The parameters as the dialog names them, with a range to start from.
struct ParameterChoice {
    SweepParameter parameter;
    const char* label;
    // Kept as text because they fill the edits as they stand, and the edits are read as words.
    const char* from;
    const char* to;
    const char* step;
};

// The place in this list is the item's index in both parameter boxes, and the second box is set by
// the enum's own value, so the order must stay that of SweepParameter.
constexpr ParameterChoice kChoices[] = {
    {SweepParameter::Height1, "Height of the first stick (hundredths)", "50", "300", "5"},
    {SweepParameter::Height2, "Height of the second stick (hundredths)", "0", "400", "20"},
    {SweepParameter::CoefA, "a, coefficient of y\u00b2", "0", "1", "0.1"},
    {SweepParameter::CoefB, "b, coefficient of y", "0.01", "0.1", "0.01"},
    {SweepParameter::CoefC, "c, constant term", "0", "0.01", "0.001"},
    {SweepParameter::KExponent, "k of c = exp(-k), small-c form", "10", "30", "1"},
    {SweepParameter::NDivisor, "n of b = 1/n, small-c form", "10", "30", "1"},
    {SweepParameter::PointCount, "N, points of the ring", "26", "60", "2"},
    {SweepParameter::StepsPerTick, "Steps per tick", "1", "10", "1"},
};

// In the order of the "Plot" box, whose index plot() looks up here.
constexpr SweepQuantity kQuantities[] = {SweepQuantity::TravelTime, SweepQuantity::FinalSum,
                                         SweepQuantity::LargestPeak, SweepQuantity::TrackSpeed};

// Base items: the two set-ups, the sixteen examples, the window's laboratory.
constexpr int kFirstExampleBase = 2;
// The examples are numbered from 1 to kExampleItems - 1. With sixteen of them kExampleItems is 17,
// they take the indices 2 to 17, and the window's laboratory comes at 18.
constexpr int kCurrentBase = kFirstExampleBase + kExampleItems - 1;

// The item must have a preset, since the result of the lookup is used without a test; the one
// caller counts from 1 to kExampleItems - 1.
QString exampleLabel(int item) {
    QString name = QString::fromUtf8(presetForItem(item)->item);
    // The list's indented variants start with a row of dashes.
    while (!name.isEmpty() && (name.front() == u'-' || name.front() == u' ')) name.remove(0, 1);
    return QObject::tr("Example %1: %2").arg(item).arg(name.trimmed());
}

// An edit's text as a word of the request, the blanks around it forgiven.
std::string wordOf(const QLineEdit& edit) { return edit.text().trimmed().toStdString(); }

QString durationText(double seconds) { return QString::fromStdString(sweepDurationText(seconds)); }

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SweepDialog::SweepDialog(TForm1& form) : QDialog(&form), m_form(form) {
    setObjectName("SweepDialog");
    setWindowTitle(tr("Sweep"));
    buildControls();
    resize(1020, 720);
}

SweepDialog::~SweepDialog() = default;

// The order matters in places: a list is filled before its signal is connected, and what a call
// reads must have been made before it. Most widgets start without a parent and get one when their
// layout takes them.
void SweepDialog::buildControls() {
    auto* settings = new QGroupBox(tr("Experiment"));
    auto* form = new QFormLayout(settings);

    m_base = new QComboBox;
    m_base->setObjectName("sweepBase");
    // requestFromControls reads the base from the index alone, so these items must keep their
    // order: the two set-ups, the examples, the window.
    m_base->addItem(tr("det. time"));
    m_base->addItem(tr("det time (2)"));
    for (int item = 1; item < kExampleItems; ++item) m_base->addItem(exampleLabel(item));
    m_base->addItem(tr("The window as it is when Run is pressed"));
    form->addRow(tr("Base"), m_base);

    for (int axis = 0; axis < 2; ++axis) {
        AxisControls& c = m_axes[axis];
        c.parameter = new QComboBox;
        for (const ParameterChoice& choice : kChoices) c.parameter->addItem(tr(choice.label));
        c.from = new QLineEdit;
        c.to = new QLineEdit;
        c.step = new QLineEdit;
        // The second row's object names end in 2, as in "sweepFrom2", so that both sets can be
        // found apart.
        const QString suffix = axis == 0 ? QString() : QStringLiteral("2");
        c.parameter->setObjectName("sweepParameter" + suffix);
        c.from->setObjectName("sweepFrom" + suffix);
        c.to->setObjectName("sweepTo" + suffix);
        c.step->setObjectName("sweepStep" + suffix);
        auto* range = new QHBoxLayout;
        for (auto [label, edit] : {std::pair{tr("from"), c.from}, {tr("to"), c.to}, {tr("step"), c.step}}) {
            range->addWidget(new QLabel(label));
            range->addWidget(edit);
        }
        if (axis == 1) {
            m_grid = new QCheckBox(tr("Second parameter (a grid of every pair)"));
            m_grid->setObjectName("sweepGrid");
            form->addRow(m_grid);
        }
        form->addRow(axis == 0 ? tr("Parameter") : tr("Second"), c.parameter);
        form->addRow(QString(), range);
        // Connected only now because the first item added moves the index from -1 to 0, and the
        // slot would write to edits not yet made.
        connect(c.parameter, &QComboBox::currentIndexChanged, this, [this, axis] { parameterChosen(axis); });
    }
    // Gives the second row another parameter than the first, so that a grid does not start out
    // with the same one twice.
    m_axes[1].parameter->setCurrentIndex(int(SweepParameter::StepsPerTick));
    // The first box has not changed since it was connected, so its edits are still empty and need
    // this call.
    parameterChosen(0);
    parameterChosen(1);
    auto enableSecond = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(m_axes[1].parameter), static_cast<QWidget*>(m_axes[1].from),
                           static_cast<QWidget*>(m_axes[1].to), static_cast<QWidget*>(m_axes[1].step)})
            w->setEnabled(on);
    };
    connect(m_grid, &QCheckBox::toggled, this, enableSecond);
    // toggled comes only with a change, and the box starts unchecked, so the first state is set by
    // hand.
    enableSecond(false);

    m_limit = new QLineEdit(QString::number(kDefaultSweepStepLimit));
    m_limit->setObjectName("sweepLimit");
    m_site = new QSpinBox;
    m_site->setObjectName("sweepSite");
    m_site->setRange(0, kSiteCapacity - 1);
    m_site->setValue(kDefaultWatchedSite);
    auto* limits = new QHBoxLayout;
    limits->addWidget(m_limit);
    limits->addWidget(new QLabel(tr("watched site")));
    limits->addWidget(m_site);
    form->addRow(tr("Step limit"), limits);
    m_tracks = new QCheckBox(tr("Follow the solitons and measure their speeds"));
    m_tracks->setObjectName("sweepTracks");
    form->addRow(m_tracks);

    m_run = new QPushButton(tr("Run"));
    m_run->setObjectName("sweepRun");
    // Enter in one of the edits presses this button.
    m_run->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"));
    m_cancel->setObjectName("sweepCancel");
    m_export = new QPushButton(tr("Export CSV\u2026"));
    m_export->setObjectName("sweepExport");
    auto* close = new QPushButton(tr("Close"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_run, m_cancel, m_export, close}) buttons->addWidget(b);
    form->addRow(buttons);
    connect(m_run, &QPushButton::clicked, this, &SweepDialog::run);
    connect(m_cancel, &QPushButton::clicked, this, &SweepDialog::cancel);
    connect(m_export, &QPushButton::clicked, this, &SweepDialog::exportCsv);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    m_progress = new QProgressBar;
    m_progress->setObjectName("sweepProgress");
    // A range of 0 to 1 at value 0 draws an empty bar; 0 to 0 would make Qt show its busy bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel(tr("Choose a base, a parameter and its values, then Run."));
    m_status->setObjectName("sweepStatus");
    m_status->setWordWrap(true);
    form->addRow(m_progress);
    form->addRow(m_status);

    m_quantity = new QComboBox;
    m_quantity->setObjectName("sweepQuantity");
    for (const SweepQuantity q : kQuantities) m_quantity->addItem(sweepQuantityTitle(q));
    // Connected after the list is filled: plot() uses the charts and the table model, which are
    // made further down.
    connect(m_quantity, &QComboBox::currentIndexChanged, this, &SweepDialog::plot);
    form->addRow(tr("Plot"), m_quantity);
    m_logX = new QCheckBox(tr("Logarithmic x"));
    m_logX->setObjectName("sweepLogX");
    m_logY = new QCheckBox(tr("Logarithmic y"));
    m_logY->setObjectName("sweepLogY");
    auto* scales = new QHBoxLayout;
    scales->addWidget(m_logX);
    scales->addWidget(m_logY);
    scales->addStretch(1);
    form->addRow(QString(), scales);

    m_lineChart = new SweepLineChart;
    m_lineChart->setObjectName("sweepLineChart");
    auto logarithmic = [this] { m_lineChart->setLogarithmic(m_logX->isChecked(), m_logY->isChecked()); };
    connect(m_logX, &QCheckBox::toggled, this, logarithmic);
    connect(m_logY, &QCheckBox::toggled, this, logarithmic);
    m_heatMap = new SweepHeatMap;
    m_heatMap->setObjectName("sweepHeatMap");
    m_plots = new QStackedWidget;
    m_plots->addWidget(m_lineChart);
    m_plots->addWidget(m_heatMap);
    auto* figure = new QAction(tr("Export plot (PNG, SVG, PDF)\u2026"), this);
    figure->setObjectName(QStringLiteral("ExportSweepFigure1"));
    connect(figure, &QAction::triggered, this, &SweepDialog::exportFigureAsked);
    // One action serves both plots, so the same menu item opens over whichever is shown.
    for (QWidget* plot : {static_cast<QWidget*>(m_lineChart), static_cast<QWidget*>(m_heatMap)}) {
        plot->addAction(figure);
        plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    m_tableModel = new SweepTableModel(this);
    m_table = new QTableView;
    m_table->setObjectName("sweepTable");
    m_table->setModel(m_tableModel);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setVisible(false);

    auto* results = new QSplitter(Qt::Vertical);
    results->addWidget(m_plots);
    results->addWidget(m_table);
    results->setStretchFactor(0, 3);
    results->setStretchFactor(1, 2);

    auto* layout = new QHBoxLayout(this);
    settings->setMaximumWidth(440);
    layout->addWidget(settings);
    layout->addWidget(results, 1);
    // setRunning looks at the rows held by m_tableModel, so it can be called only once the model
    // exists.
    setRunning(false);
    m_export->setEnabled(false);
}

// Replaces whatever was typed in the row's three edits with the parameter's starting range; b, for
// one, gets 0.01, 0.1 and 0.01. An index of -1, which means no choice, counts as the first.
void SweepDialog::parameterChosen(int axis) {
    const ParameterChoice& choice = kChoices[std::max(m_axes[axis].parameter->currentIndex(), 0)];
    m_axes[axis].from->setText(QString::fromLatin1(choice.from));
    m_axes[axis].to->setText(QString::fromLatin1(choice.to));
    m_axes[axis].step->setText(QString::fromLatin1(choice.step));
}

QWidget& SweepDialog::plotWidget() { return *m_plots->currentWidget(); }

bool SweepDialog::showsHeatMap() const { return m_plots->currentWidget() == m_heatMap; }

// Stops at the first input it can't read, puts the reason into *problem, which must not be null,
// and returns nothing. For the window's laboratory only the kind is set here; run() adds the
// snapshot.
std::optional<SweepRequest> SweepDialog::requestFromControls(QString* problem) const {
    SweepRequest request;
    const int base = m_base->currentIndex();
    if (base == 0) {
        request.base = {SweepBaseKind::TravelTime};
    } else if (base == 1) {
        request.base = {SweepBaseKind::TravelTimePair};
    } else if (base == kCurrentBase) {
        request.base = {SweepBaseKind::Current};
    } else {
        // Index 2 is example 1, and index 17 is example 16.
        request.base = {SweepBaseKind::Example, base - kFirstExampleBase + 1};
    }

    // With the grid off the second row is not read at all, so bad text in it does not hold up the
    // sweep.
    const int axes = m_grid->isChecked() ? 2 : 1;
    for (int axis = 0; axis < axes; ++axis) {
        const AxisControls& c = m_axes[axis];
        std::string error;
        std::optional<std::vector<double>> values =
            readSweepValues(wordOf(*c.from), wordOf(*c.to), wordOf(*c.step), error);
        if (!values) {
            *problem = text(error) + ".";
            return std::nullopt;
        }
        SweepAxis made{kChoices[c.parameter->currentIndex()].parameter, std::move(*values)};
        if (axis == 0) {
            request.first = std::move(made);
        } else {
            request.second = std::move(made);
        }
    }
    const std::optional<double> limit = readDecimal(wordOf(*m_limit));
    // 2.5 differs from its whole part 2 and is refused, and so is 0. The upper bound is tested
    // before the cast below, since a double too large for the integer type has no defined result
    // there.
    if (!limit || *limit != std::trunc(*limit) || *limit < 1 || *limit > double(kMaxSweepStepLimit)) {
        *problem = tr("The step limit must be a whole number from 1 to %1.").arg(kMaxSweepStepLimit);
        return std::nullopt;
    }
    request.stepLimit = std::int64_t(*limit);
    request.watchedSite = m_site->value();
    request.trackSpeeds = m_tracks->isChecked();
    return request;
}

void SweepDialog::run() {
    if (isRunning()) return;
    QString problem;
    std::optional<SweepRequest> request = requestFromControls(&problem);
    // The window's laboratory as it is now; the job runs a copy, so the
    // window goes on meanwhile.
    if (request && request->base.kind == SweepBaseKind::Current) request->base.snapshot = &m_form.lab();
    // Readable inputs can still make a sweep that checkSweep refuses; its reason takes the same
    // way out as a reading error.
    if (request) {
        if (auto refused = checkSweep(*request)) problem = text(*refused) + ".";
    }
    if (!problem.isEmpty()) {
        m_status->setText(tr("Not run: %1").arg(problem));
        // Sent for a refused request too, so that whoever waits for the end of the sweep is not
        // left waiting.
        emit sweepEnded();
        return;
    }
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status->setText(tr("Starting\u2026"));
    m_clock.start();

    // Progress and the result come back to the window's thread as queued calls.
    m_job.start(
        std::move(*request),
        [this](std::size_t finished, std::size_t total) {
            QMetaObject::invokeMethod(
                this, [this, finished, total] { showProgress(finished, total); }, Qt::QueuedConnection);
        },
        [this](SweepResult result) {
            // The shared pointer lets the queued call copy a pointer instead of the rows, and lets
            // finish move them out although the lambda itself is constant.
            auto shared = std::make_shared<SweepResult>(std::move(result));
            QMetaObject::invokeMethod(
                this, [this, shared] { finish(std::move(*shared)); }, Qt::QueuedConnection);
        },
        [this](std::vector<SweepRow> rows) {
            auto shared = std::make_shared<std::vector<SweepRow>>(std::move(rows));
            QMetaObject::invokeMethod(
                this, [this, shared] { showRowsSoFar(std::move(*shared)); }, Qt::QueuedConnection);
        });
    // Must follow start(), because showResult pairs the rows with m_job's request, which is now
    // the new one. No queued rows can slip in before it: they wait until this function returns to
    // the event loop.
    showResult({});  // the last sweep's rows go: they belong to another request
    setRunning(true);
}

// Only asks the job to end. The dialog stays in its running state until finish() arrives with the
// rows that were done.
void SweepDialog::cancel() {
    if (!isRunning()) return;
    m_job.cancel();
    m_status->setText(tr("Cancelling\u2026"));
}

void SweepDialog::showProgress(std::size_t finished, std::size_t total) {
    // A call queued before the end can arrive after it and would overwrite the closing line.
    if (!isRunning()) return;
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(finished));
    const double elapsed = double(m_clock.elapsed()) / 1000.0;
    QString line = tr("%1 of %2 runs, %3").arg(finished).arg(total).arg(durationText(elapsed));
    // The time left is the mean time of a finished run times the runs to go: 4 of 10 after 2 s
    // gives 2 / 4 * 6 = 3 s. Before the first run is done this would divide by zero, and after the
    // last there is nothing left to tell.
    if (finished > 0 && finished < total) {
        line +=
            tr(", about %1 left").arg(durationText(elapsed / double(finished) * double(total - finished)));
    }
    // The bar goes on moving after a cancel, but the line keeps saying "Cancelling…".
    if (!m_job.cancelled()) m_status->setText(line);
}

void SweepDialog::showRowsSoFar(std::vector<SweepRow> rows) {
    // Rows that arrive after the end belong to a sweep already shown whole.
    if (!isRunning()) return;
    // Only the rows are filled in; the error and the cancelled mark come with the final result.
    SweepResult soFar;
    soFar.rows = std::move(rows);
    showResult(std::move(soFar));
}

void SweepDialog::finish(SweepResult outcome) {
    // The result was sent from inside the job, which may not have ended yet, so it is waited for
    // before Run is enabled again.
    m_job.wait();
    const SweepRequest& request = m_job.request();
    // A grid runs every pair: 5 values by 3 make 15 runs, while a single parameter makes 5.
    const std::size_t total =
        request.first.values.size() * (request.second ? request.second->values.size() : 1);
    // The outcome is moved away here, so everything below reads result(). It also comes before
    // setRunning, which looks at the rows to enable the export.
    showResult(std::move(outcome));
    setRunning(false);
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(result().rows.size()));
    const QString elapsed = durationText(double(m_clock.elapsed()) / 1000.0);
    if (!result().error.empty()) {
        m_status->setText(tr("Not run: %1.").arg(text(result().error)));
    } else if (result().cancelled) {
        m_status->setText(tr("Cancelled after %1: %2 of %3 runs finished.")
                              .arg(elapsed)
                              .arg(result().rows.size())
                              .arg(total));
    } else {
        // Counted by the number of the SweepEnd value, so the array needs a place for each value;
        // another kind of end would need a longer array and its own words below.
        std::size_t ends[4] = {};
        for (const SweepRow& row : result().rows) ++ends[int(row.end)];
        m_status->setText(tr("%1 runs in %2: %3 arrived, %4 at the limit, %5 blew up, %6 faulted.")
                              .arg(total)
                              .arg(elapsed)
                              .arg(ends[int(SweepEnd::Arrival)])
                              .arg(ends[int(SweepEnd::Limit)])
                              .arg(ends[int(SweepEnd::BlowUp)])
                              .arg(ends[int(SweepEnd::Fault)]));
    }
    m_export->setEnabled(!result().rows.empty());
    emit sweepEnded();
}

// The export needs rows and a sweep at rest, since rows so far are replaced while it runs.
void SweepDialog::setRunning(bool running) {
    m_run->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_export->setEnabled(!running && !result().rows.empty());
}

// Refers to the table model's own result, so the next showResult changes what the reference shows.
const SweepResult& SweepDialog::result() const { return m_tableModel->result(); }

const SweepRequest& SweepDialog::lastRequest() const { return m_tableModel->request(); }

void SweepDialog::showResult(SweepResult result) {
    // The request goes in with its rows, so titles, plot and export match them even after the
    // controls were changed.
    m_tableModel->show(m_job.request(), std::move(result));
    m_table->resizeColumnsToContents();
    // plot() picks the line chart or the heat map, so it must come before showsHeatMap() is asked
    // below.
    plot();
    // A heat map has a cell per pair, not a scale to take the logarithm of.
    m_logX->setEnabled(!showsHeatMap());
    m_logY->setEnabled(!showsHeatMap());
}

// Draws from the stored request and rows, never from the parameter controls, so it can run again
// whenever another quantity is chosen. One parameter gives the line chart, two the heat map.
void SweepDialog::plot() {
    const SweepQuantity quantity = kQuantities[std::max(m_quantity->currentIndex(), 0)];
    const SweepRequest& r = lastRequest();
    const SweepResult& result = this->result();
    const QString xTitle = text(sweepParameterTitle(r.first.parameter));
    if (!r.second) {
        std::vector<double> xs, ys;
        for (const SweepRow& row : result.rows) {
            xs.push_back(row.value);
            ys.push_back(sweepQuantity(row, quantity));
        }
        m_lineChart->plot(xs, ys, xTitle, sweepQuantityTitle(quantity));
        m_plots->setCurrentWidget(m_lineChart);
        return;
    }
    // Every pair has its cell; a cancelled sweep leaves the missing ones grey.
    const std::vector<double>& xs = r.first.values;
    const std::vector<double>& ys = r.second->values;
    // Cells start as NaN, which stands for a pair without a row, so a gap can't be taken for a
    // measured 0.
    std::vector<double> values(xs.size() * ys.size(), std::numeric_limits<double>::quiet_NaN());
    // Rows and cells are walked together, so the rows must come in the grid's order, the second
    // parameter running fastest. With first values 1, 2 and second values 10, 20, 30, a missing
    // pair (1, 20) leaves cell 1 as NaN; the waiting row (1, 30) then fits cell 2, and (2, 10)
    // goes to cell 1 * 3 + 0 = 3.
    std::size_t next = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            // The values are compared exactly, which works as long as the rows carry the request's
            // own numbers. A row that fits no cell would hold back all rows after it.
            if (next < result.rows.size() && result.rows[next].value == xs[i] &&
                result.rows[next].value2 == ys[j]) {
                values[i * ys.size() + j] = sweepQuantity(result.rows[next++], quantity);
            }
        }
    }
    m_heatMap->setGrid(xs, ys, std::move(values), xTitle, text(sweepParameterTitle(r.second->parameter)),
                       sweepQuantityTitle(quantity));
    m_plots->setCurrentWidget(m_heatMap);
}

void SweepDialog::exportCsv() {
    // Tested here as well as by the button's state, since the function can be called without the
    // button.
    if (isRunning() || result().rows.empty()) return;
    const QString caption = tr("Export sweep (CSV)");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(caption, QStringLiteral("CSV files (*.csv);;All files (*)"),
                                                 QStringLiteral("sweep.csv"));
    if (file.isEmpty()) return;
    // The request stored with the rows is used, not the controls, which may have been changed
    // since the run.
    const std::string csv = sweepCsv(lastRequest(), result().rows, SweepCsvColumns::Measures);
    std::string error;
    if (!writeFileAtomically(file.toStdString(),
                             std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()),
                             error)) {
        exports.reportFailure(caption, tr("The sweep"), file, text(error));
    }
}

}  // namespace lattirune
