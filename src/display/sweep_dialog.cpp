/*
 * Lets the user sweep one or two parameters of an experiment over ranges of values and shows the
 * outcome as a table, a line chart or a heat map. Pressing Run turns the controls into a
 * SweepRequest, checks it and hands a copy to a worker thread, which sends its progress and its
 * result back as queued calls, so widgets and results are touched on the window's thread alone.
 * The worker and the window share the atomic cancel flag, and the worker must be joined before
 * another starts or the dialog goes. Table, plots and export read the stored request and result
 * together, not the controls, which may have changed since. A small controller ties the dialog to
 * its menu item and creates it on first use.
 */
#include "display/sweep_dialog.h"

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
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "display/sweep_plot.h"
#include "initial/presets.h"
#include "lab/lab.h"
#include "model/number_text.h"
#include "storage/export_controls.h"
#include "storage/file_io.h"
#include "window/form1.h"

namespace lattirune {

namespace {

// The parameters as the dialog names them, with a range to start from.
struct ParameterChoice {
    SweepParameter parameter;
    const char* label;
    // Kept as text because it goes straight into the line edits: "0.1" appears exactly as written
    // here, with no formatting of a double in between.
    const char* from;
    const char* to;
    const char* step;
};

// The combo boxes are filled in this order and their index is used to look a row up again.
// buildControls also casts a SweepParameter to an index, so the rows must stay in the order of the
// enumerators.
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

// The index in the "Plot" box picks from this list, so the box must be filled from it in the same
// order.
constexpr SweepQuantity kQuantities[] = {SweepQuantity::TravelTime, SweepQuantity::FinalSum,
                                         SweepQuantity::LargestPeak, SweepQuantity::TrackSpeed};

// Base items: the two set-ups, the sixteen examples, the window's laboratory.
constexpr int kFirstExampleBase = 2;
// Examples are numbered from 1 to kExampleItems - 1 and start at index 2. With sixteen of them
// they take the indexes 2 to 17, and the window's own laboratory follows at 18.
constexpr int kCurrentBase = kFirstExampleBase + kExampleItems - 1;

// The preset is dereferenced unchecked, so item must be one that has a preset; buildControls
// passes 1 to kExampleItems - 1.
QString exampleLabel(int item) {
    QString name = QString::fromUtf8(presetForItem(item)->item);
    // The list's indented variants start with a row of dashes.
    while (!name.isEmpty() && (name.front() == u'-' || name.front() == u' ')) name.remove(0, 1);
    // The name goes in last, so that a "%1" inside it would not be taken for a place to fill.
    return QObject::tr("Example %1: %2").arg(item).arg(name.trimmed());
}

// Accepts the whole trimmed text or nothing: "5x" stops before the end and is refused, as are an
// empty field, a value out of a double's range, and "inf" or "nan", which from_chars itself would
// read. The decimal sign is a point whatever the locale, and a leading plus sign is not accepted.
std::optional<double> numberOf(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    double value = 0.0;
    const auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || stop != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each unit runs on to twice the next one, so short times keep their detail: 90 gives "90 s", 300
// gives "5 min" and 9000 gives "2.5 h".
QString elapsedText(double seconds) {
    if (seconds < 120) return QObject::tr("%1 s").arg(std::lround(seconds));
    if (seconds < 7200) return QObject::tr("%1 min").arg(std::lround(seconds / 60));
    return QObject::tr("%1 h").arg(seconds / 3600, 0, 'f', 1);
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SweepDialog::SweepDialog(TForm1& form) : QDialog(&form), m_form(form) {
    setObjectName("SweepDialog");
    setWindowTitle(tr("Sweep"));
    buildControls();
    resize(1020, 720);
}

SweepDialog::~SweepDialog() {
    // The thread posts to this dialog: it must be gone before the dialog is.
    m_cancelled = true;
    // The wait lasts until runSweep returns. Calls still queued for this dialog by then are
    // dropped by Qt when the object is destroyed.
    if (m_worker.joinable()) m_worker.join();
}

// Runs once, from the constructor. Widgets are made without a parent and get one when their layout
// is installed, so each must end up in a layout or a container. The order matters where a signal
// is connected, since its slot may use widgets made further down.
void SweepDialog::buildControls() {
    auto* settings = new QGroupBox(tr("Experiment"));
    auto* form = new QFormLayout(settings);

    m_base = new QComboBox;
    m_base->setObjectName("sweepBase");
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
        // The check box takes its row ahead of the second axis, so it stands above the fields it
        // switches on.
        if (axis == 1) {
            m_grid = new QCheckBox(tr("Second parameter (a grid of every pair)"));
            m_grid->setObjectName("sweepGrid");
            form->addRow(m_grid);
        }
        form->addRow(axis == 0 ? tr("Parameter") : tr("Second"), c.parameter);
        form->addRow(QString(), range);
        // Connected after the items were added: the first addItem already changes the index. The
        // axis is captured by value, because the loop variable is gone when the slot runs.
        connect(c.parameter, &QComboBox::currentIndexChanged, this, [this, axis] { parameterChosen(axis); });
    }
    // Starts the second axis on another parameter than the first, using the enumerator as an index
    // into kChoices.
    m_axes[1].parameter->setCurrentIndex(int(SweepParameter::StepsPerTick));
    // The first axis had its index set before the slot was connected, so its range has to be
    // filled in by hand.
    parameterChosen(0);
    parameterChosen(1);
    auto enableSecond = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(m_axes[1].parameter), static_cast<QWidget*>(m_axes[1].from),
                           static_cast<QWidget*>(m_axes[1].to), static_cast<QWidget*>(m_axes[1].step)})
            w->setEnabled(on);
    };
    // toggled fires on a change only, so the unchecked state at the start is applied by the direct
    // call below.
    connect(m_grid, &QCheckBox::toggled, this, enableSecond);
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
    // Enter in one of the line edits therefore starts the sweep.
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
    // A range of 0 to 0 would make Qt show a busy bar; 0 to 1 with the value 0 is an empty one.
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
    // Connected once the items are in, because adding the first one changes the index and would
    // call plot before the charts exist.
    connect(m_quantity, &QComboBox::currentIndexChanged, this, &SweepDialog::plot);
    form->addRow(tr("Plot"), m_quantity);

    m_lineChart = new SweepLineChart;
    m_lineChart->setObjectName("sweepLineChart");
    m_heatMap = new SweepHeatMap;
    m_heatMap->setObjectName("sweepHeatMap");
    m_plots = new QStackedWidget;
    m_plots->addWidget(m_lineChart);
    m_plots->addWidget(m_heatMap);

    m_table = new QTableWidget;
    m_table->setObjectName("sweepTable");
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
    // Needs the three buttons it switches, so it comes after them.
    setRunning(false);
    m_export->setEnabled(false);
}

// Puts the parameter's suggested range into the fields, replacing whatever was typed there. The
// lower bound of 0 covers a combo box without a selection, whose index is -1.
void SweepDialog::parameterChosen(int axis) {
    const ParameterChoice& choice = kChoices[std::max(m_axes[axis].parameter->currentIndex(), 0)];
    m_axes[axis].from->setText(QString::fromLatin1(choice.from));
    m_axes[axis].to->setText(QString::fromLatin1(choice.to));
    m_axes[axis].step->setText(QString::fromLatin1(choice.step));
}

bool SweepDialog::showsHeatMap() const { return m_plots->currentWidget() == m_heatMap; }

// Reads the controls without changing anything. Every return of nullopt has first written a
// message to problem, which must not be null; run relies on that. For the window's laboratory only
// the kind is set here, and run adds the snapshot.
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
        // Index 2 is example 1, index 3 is example 2, and so on.
        request.base = {SweepBaseKind::Example, base - kFirstExampleBase + 1};
    }

    // With the grid unchecked the second axis is not read at all, so bad text in its disabled
    // fields cannot stop a sweep.
    const int axes = m_grid->isChecked() ? 2 : 1;
    for (int axis = 0; axis < axes; ++axis) {
        const AxisControls& c = m_axes[axis];
        std::optional<double> bounds[3];
        const QLineEdit* edits[] = {c.from, c.to, c.step};
        const QString names[] = {tr("from"), tr("to"), tr("step")};
        for (int i = 0; i < 3; ++i) {
            bounds[i] = numberOf(edits[i]->text());
            if (!bounds[i]) {
                *problem = tr("\"%1\" (%2) is not a number.").arg(edits[i]->text(), names[i]);
                return std::nullopt;
            }
        }
        std::string error;
        std::optional<std::vector<double>> values = sweepRange(*bounds[0], *bounds[1], *bounds[2], error);
        if (!values) {
            *problem = text(error) + ".";
            return std::nullopt;
        }
        // The combo box index is the row of kChoices, as in parameterChosen.
        SweepAxis made{kChoices[c.parameter->currentIndex()].parameter, std::move(*values)};
        if (axis == 0) {
            request.first = std::move(made);
        } else {
            request.second = std::move(made);
        }
    }
    const std::optional<double> limit = numberOf(m_limit->text());
    // The limit is read as a double, so "1e3" counts as 1000 while "2.5" is refused. Testing the
    // range here keeps the later cast to an integer within bounds.
    if (!limit || *limit != std::trunc(*limit) || *limit < 1 || *limit > double(kMaxSweepStepLimit)) {
        *problem = tr("The step limit must be a whole number from 1 to %1.").arg(kMaxSweepStepLimit);
        return std::nullopt;
    }
    request.stepLimit = std::int64_t(*limit);
    request.watchedSite = m_site->value();
    request.trackSpeeds = m_tracks->isChecked();
    return request;
}

// Checks the request before anything of the last sweep is touched: on a refusal the old rows,
// table and plot stay as they are and only the status line changes.
void SweepDialog::run() {
    if (isRunning()) return;
    QString problem;
    std::optional<SweepRequest> request = requestFromControls(&problem);
    if (request && request->base.kind == SweepBaseKind::Current) {
        // The window's laboratory as it is now; the window goes on meanwhile.
        m_snapshot = std::make_unique<Lab>(m_form.lab());
        // The request holds a plain pointer, and so does every copy of it, including the worker's.
        // m_snapshot owns the laboratory and must not be replaced while a sweep runs.
        request->base.snapshot = m_snapshot.get();
    }
    if (request) {
        if (auto refused = checkSweep(*request)) problem = text(*refused) + ".";
    }
    // The message is the one test for failure. An empty one also means that request holds a value,
    // which the move below needs.
    if (!problem.isEmpty()) {
        m_status->setText(tr("Not run: %1").arg(problem));
        // A refusal sends the same signal as a finished sweep, so a listener waiting for the end
        // is not left waiting.
        emit sweepEnded();
        return;
    }
    m_request = std::move(*request);
    // Cleared together with the new request, since the table and the plots read the two as a pair.
    m_result = {};
    showResult();  // the last sweep's rows go: they belong to another request
    // Must be reset before the thread starts, or a cancel of the last sweep would stop this one
    // too.
    m_cancelled = false;
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status->setText(tr("Starting\u2026"));
    setRunning(true);
    m_clock.start();

    // Progress and the result come back to the window's thread as queued calls.
    m_worker = std::thread([this, request = m_request] {
        // The worker uses its own copy of the request, not m_request. The result is held by a
        // shared pointer so that the queued call keeps it alive after the thread's function has
        // returned.
        auto result = std::make_shared<SweepResult>(
            runSweep(request, 0, [this](std::size_t finished, std::size_t total) {
                // Called off the window's thread, so it must not touch a widget here; the numbers
                // are copied into the queued call.
                QMetaObject::invokeMethod(
                    this, [this, finished, total] { showProgress(finished, total); }, Qt::QueuedConnection);
                // False asks the sweep to stop. The flag is atomic because the window's thread
                // sets it.
                return !m_cancelled.load();
            }));
        QMetaObject::invokeMethod(
            this, [this, result] { finish(result); }, Qt::QueuedConnection);
    });
}

// Only raises the flag. The buttons change back when finish arrives, which also brings the rows
// completed so far.
void SweepDialog::cancel() {
    if (!isRunning()) return;
    m_cancelled = true;
    m_status->setText(tr("Cancelling\u2026"));
}

void SweepDialog::showProgress(std::size_t finished, std::size_t total) {
    // A call that comes after the sweep has ended must not overwrite the closing message.
    if (!isRunning()) return;
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(finished));
    const double elapsed = double(m_clock.elapsed()) / 1000.0;
    QString line = tr("%1 of %2 runs, %3").arg(finished).arg(total).arg(elapsedText(elapsed));
    // The mean time per finished run is taken for each one left: 10 of 40 runs in 30 s gives 30 /
    // 10 * 30, about 90 s. No estimate is possible before the first run is done.
    if (finished > 0 && finished < total) {
        line += tr(", about %1 left").arg(elapsedText(elapsed / double(finished) * double(total - finished)));
    }
    // After a cancel the bar still moves, but the line goes on saying that the sweep is being
    // cancelled.
    if (!m_cancelled) m_status->setText(line);
}

// Runs on the window's thread as the worker's last queued call, whether the sweep was completed,
// cancelled or refused.
void SweepDialog::finish(const std::shared_ptr<SweepResult>& result) {
    // Posting this call was the thread's last act, so the wait is short. Without the join,
    // assigning the next thread to m_worker would end the program.
    if (m_worker.joinable()) m_worker.join();
    m_result = std::move(*result);
    // Comes after the result is stored, because the export button depends on its rows.
    setRunning(false);
    // The number of runs asked for, not of those finished: 11 values by 5 make 55, and a single
    // axis counts as a factor of 1.
    const std::size_t total =
        m_request.first.values.size() * (m_request.second ? m_request.second->values.size() : 1);
    m_progress->setRange(0, int(total));
    m_progress->setValue(int(m_result.rows.size()));
    const QString elapsed = elapsedText(double(m_clock.elapsed()) / 1000.0);
    if (!m_result.error.empty()) {
        m_status->setText(tr("Not run: %1.").arg(text(m_result.error)));
    } else if (m_result.cancelled) {
        m_status->setText(tr("Cancelled after %1: %2 of %3 runs finished.")
                              .arg(elapsed)
                              .arg(m_result.rows.size())
                              .arg(total));
    } else {
        // SweepEnd's values serve as indexes here, so the array needs a place for each of them; a
        // further kind of ending needs a larger array.
        std::size_t ends[4] = {};
        for (const SweepRow& row : m_result.rows) ++ends[int(row.end)];
        m_status->setText(tr("%1 runs in %2: %3 arrived, %4 at the limit, %5 blew up, %6 faulted.")
                              .arg(total)
                              .arg(elapsed)
                              .arg(ends[int(SweepEnd::Arrival)])
                              .arg(ends[int(SweepEnd::Limit)])
                              .arg(ends[int(SweepEnd::BlowUp)])
                              .arg(ends[int(SweepEnd::Fault)]));
    }
    showResult();
    m_export->setEnabled(!m_result.rows.empty());
    // Sent last, so that a listener finds the table, the plot and the buttons in their final
    // state.
    emit sweepEnded();
}

// Run and Cancel are never enabled together. Export also needs rows, so m_result must be up to
// date before this is called.
void SweepDialog::setRunning(bool running) {
    m_run->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_export->setEnabled(!running && !m_result.rows.empty());
}

void SweepDialog::showResult() {
    fillTable();
    plot();
}

// Headers and cells are matched by position alone, so both lists must add their optional columns
// under the same conditions and in the same order. One parameter without speeds gives 1 + 3 + 6 =
// 10 columns; a second parameter and the speeds make it 12.
void SweepDialog::fillTable() {
    const SweepRequest& r = m_request;
    QStringList headers{text(std::string(sweepParameterWord(r.first.parameter)))};
    if (r.second) headers << text(std::string(sweepParameterWord(r.second->parameter)));
    headers << tr("steps") << tr("end") << tr("sum");
    for (int p = 1; p <= 6; ++p) headers << tr("peak%1").arg(p);
    if (r.trackSpeeds) headers << tr("speeds");

    // Removes the headers along with the cells, so they are set anew each time.
    m_table->clear();
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    // setItem ignores cells outside the table's size, so the rows must exist before the loop fills
    // them.
    m_table->setRowCount(int(m_result.rows.size()));
    for (int i = 0; i < int(m_result.rows.size()); ++i) {
        const SweepRow& row = m_result.rows[std::size_t(i)];
        QStringList cells{text(sweepValueText(r.first.parameter, row.value))};
        if (r.second) cells << text(sweepValueText(r.second->parameter, row.value2));
        cells << QString::number(row.steps) << text(std::string(sweepEndWord(row.end)))
              << text(formatReal(row.finalSum));
        for (const double peak : row.peaks) cells << text(formatReal(peak));
        if (r.trackSpeeds) {
            // The number of speeds differs from row to row, so they share one cell, separated by
            // spaces.
            QStringList speeds;
            for (const double v : row.trackSpeeds) speeds << text(formatReal(v));
            cells << speeds.join(' ');
        }
        // The table takes ownership of each item.
        for (int c = 0; c < int(cells.size()); ++c) m_table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
}

// Also runs when another quantity is chosen: it draws again from the stored rows, without a new
// sweep.
void SweepDialog::plot() {
    const SweepQuantity quantity = kQuantities[std::max(m_quantity->currentIndex(), 0)];
    const SweepRequest& r = m_request;
    const QString xTitle = text(std::string(sweepParameterWord(r.first.parameter)));
    if (!r.second) {
        std::vector<double> xs, ys;
        for (const SweepRow& row : m_result.rows) {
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
    // The second parameter varies fastest: with 4 values on that axis, the pair (2, 1) is cell 2 *
    // 4 + 1 = 9. Not-a-number marks a cell without a run.
    std::vector<double> values(xs.size() * ys.size(), std::numeric_limits<double>::quiet_NaN());
    std::size_t next = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (std::size_t j = 0; j < ys.size(); ++j) {
            // Walks rows and pairs together in one pass, so the rows must come in the order of
            // these loops. A pair without a row leaves next where it is; a row out of order would
            // hold back all those after it. The values are compared exactly, so they must be the
            // axis values themselves, not recomputed ones.
            if (next < m_result.rows.size() && m_result.rows[next].value == xs[i] &&
                m_result.rows[next].value2 == ys[j]) {
                values[i * ys.size() + j] = sweepQuantity(m_result.rows[next++], quantity);
            }
        }
    }
    m_heatMap->setGrid(xs, ys, std::move(values), xTitle,
                       text(std::string(sweepParameterWord(r.second->parameter))),
                       sweepQuantityTitle(quantity));
    m_plots->setCurrentWidget(m_heatMap);
}

void SweepDialog::exportCsv() {
    if (isRunning() || m_result.rows.empty()) return;
    const QString caption = tr("Export sweep (CSV)");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(caption, QStringLiteral("CSV files (*.csv);;All files (*)"),
                                                 QStringLiteral("sweep.csv"));
    // No name means that there is nothing to write, and it is not reported as a failure.
    if (file.isEmpty()) return;
    // Written from the stored request, so the columns fit the rows even if the controls were
    // changed after the run. The string must outlive the write, which only views its bytes.
    const std::string csv = sweepCsv(m_request, m_result.rows, SweepCsvColumns::Measures);
    std::string error;
    if (!writeFileAtomically(file.toStdString(),
                             std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()),
                             error)) {
        exports.reportFailure(caption, tr("The sweep"), file, text(error));
    }
}

// --- The menu item -----------------------------------------------------------------------

SweepControls::SweepControls(TForm1& form) : QObject(&form), m_form(form) {
    // The menu item is found by its object name. Without an action of that name nothing is
    // connected.
    if (auto* item = m_form.findChild<QAction*>(QStringLiteral("Sweep1")))
        connect(item, &QAction::triggered, this, &SweepControls::Sweep1Click);
}

void SweepControls::Sweep1Click() {
    // Made on first use and used again afterwards, so the settings and the last result are still
    // there when it is shown again.
    if (!m_dialog) m_dialog = new SweepDialog(m_form);
    if (m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
    } else {
        // show does not block, so the main window stays usable while the dialog is open.
        m_dialog->show();
    }
}

}  // namespace lattirune
