/*
 * Shows a list of soliton tracks as two sortable tables, one of tracks and one of their
 * collisions, above a plot of speed over amplitude. showTracks() is the main way in: it keeps a
 * copy of the tracks, refills both models, and redraws points, error bars, law and axes. The
 * models keep the order of that copy, so a selected row, once mapped back through the sorting
 * proxy, finds its track or collision again for copying as CSV. Exports and edits of the noise
 * rule leave as signals, while showSpuriousRule() and showWaveCurve() bring in the rule and the
 * computed curve separately.
 */
#include "display/solitons_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QScatterSeries>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "analysis/track_csv.h"
#include "display/tool_window.h"

namespace lattirune {

// A table of numbers, a row per item: each column shows its numbers in its
// own format, a missing number (nan) reads "—", and the sort role gives the
// number itself, so that sorting is by value.
class NumberTableModel : public QAbstractTableModel {
public:
    struct Format {
        char style;  // 'd' whole numbers, else QString::number's format
        int precision = 0;
    };

    // The list of formats also fixes the number of columns, one per format.
    NumberTableModel(std::vector<Format> formats, QObject* parent)
        : QAbstractTableModel(parent), m_formats(std::move(formats)) {}

    // The table is flat, so a valid parent, which is a cell, has no rows below it; the same goes
    // for the columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_formats.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
        const double number = m_rows[std::size_t(index.row())][std::size_t(index.column())];
        switch (role) {
            case Qt::DisplayRole: {
                // Tested before the formats, since converting a nan to a whole number below would
                // be undefined.
                if (std::isnan(number)) return QStringLiteral("—");
                const Format& format = m_formats[std::size_t(index.column())];
                if (format.style == 'd') return QString::number(static_cast<qlonglong>(number));
                return QString::number(number, format.style, format.precision);
            }
            case Qt::UserRole:
                // A nan compares false with every number and would upset the order of a sort, so a
                // missing number is given as an invalid variant instead.
                return std::isnan(number) ? QVariant() : QVariant(number);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            default:
                // Roles that don't depend on the column go to the subclass, which answers for the
                // row as a whole.
                return rowData(index.row(), role);
        }
    }

protected:
    // Replaces the whole table. Each row must hold exactly one number per format, because data()
    // uses the same column index for both lists. The reset makes the views drop their selection,
    // so rows have to be selected again after each refill.
    void setRows(std::vector<std::vector<double>> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // What a model adds to a whole row beyond its numbers (fonts, tips).
    virtual QVariant rowData(int row, int role) const {
        (void)row;
        (void)role;
        return {};
    }

private:
    std::vector<Format> m_formats;
    // Kept in the order they were given in; sorting happens in the proxy and leaves this list
    // alone.
    std::vector<std::vector<double>> m_rows;
};

// One row per track; a track still followed is bold.
class TrackTableModel : public NumberTableModel {
public:
    // The order here must match the formats in the constructor and the numbers pushed in
    // setTracks(), as all three are tied together by position alone.
    enum Column { Id, Amplitude, Speed, SpeedError, FirstStep, LastStep, Collisions, ColumnCount };

    explicit TrackTableModel(QObject* parent)
        : NumberTableModel({{'d'}, {'g', 4}, {'g', 5}, {'g', 2}, {'d'}, {'d'}, {'d'}}, parent) {}

    void setTracks(std::span<const Track> tracks, bool boxBall) {
        std::vector<std::vector<double>> rows;
        rows.reserve(tracks.size());
        // Filled in step with the rows and before setRows(), because the reset lets the views ask
        // for fonts, and rowData() looks those up here by row.
        m_alive.clear();
        for (const Track& t : tracks) {
            rows.push_back({double(t.id), t.meanAmplitude, t.speed, t.speedError, double(t.firstStep),
                            double(t.lastStep), double(t.collisions.size())});
            m_alive.push_back(t.alive);
        }
        // Compared before the flag is overwritten. The titles depend on the flag alone, so the
        // headers are announced as changed only when the kind of system switches.
        const bool headersChange = boxBall != m_boxBall;
        m_boxBall = boxBall;
        setRows(std::move(rows));
        if (headersChange) emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
            // Two lines each, the unit below, so that six columns fit the window.
            case Id:
                // The empty second line keeps this title level with the two-line titles beside it.
                return tr("Track\n");
            case Amplitude:
                return m_boxBall ? tr("Length\n(balls)") : tr("Amplitude\n(y)");
            case Speed:
                return m_boxBall ? tr("Speed\n(boxes/step)") : tr("Speed\n(sites/step)");
            case SpeedError:
                return tr("\u00b1 Speed\n(std. error)");
            case FirstStep:
                return tr("First\nstep");
            case LastStep:
                return tr("Last\nstep");
            case Collisions:
                return tr("Colli-\nsions");
            default:
                return {};
        }
    }

protected:
    // The row is one of this model, not of the sorted view, since the proxy maps it back before
    // asking.
    QVariant rowData(int row, int role) const override {
        const bool alive = m_alive[std::size_t(row)];
        if (role == Qt::FontRole && alive) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::ToolTipRole) return alive ? tr("still followed") : tr("ended");
        return {};
    }

private:
    // One flag per row, in the order of the rows.
    std::vector<bool> m_alive;
    bool m_boxBall = false;
};

// One row per collision of each track, in the order of CollisionsCsv.
class CollisionTableModel : public NumberTableModel {
public:
    // Inside this class the enumerator Track hides the type of the same name, which is why the
    // code below writes lattirune::Track.
    enum Column { Track, Other, Step, Shift, ShiftError, ColumnCount };

    explicit CollisionTableModel(QObject* parent)
        : NumberTableModel({{'d'}, {'d'}, {'d'}, {'f', 3}, {'g', 2}}, parent) {}

    // Lists the collisions track by track, so a track without any adds no row.
    // SolitonsWindow::selectedCsv() counts through the tracks in the same order to find a row
    // again, so the two loops must change together.
    void setTracks(std::span<const lattirune::Track> tracks) {
        std::vector<std::vector<double>> rows;
        for (const lattirune::Track& t : tracks)
            for (const Collision& c : t.collisions)
                rows.push_back(
                    {double(t.id), double(c.otherId), double(c.step), c.phaseShift, c.phaseShiftError});
        setRows(std::move(rows));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
            case Track:
                return tr("Track\n");
            case Other:
                return tr("Other\ntrack");
            case Step:
                return tr("Step\n");
            case Shift:
                return tr("Phase shift\n(sites)");
            case ShiftError:
                return tr("\u00b1 Shift\n(std. error)");
            default:
                return {};
        }
    }
};

namespace {

// An axis range that holds 0 and every value, with a little room around;
// [0, empty] when there is nothing to hold but 0.
std::pair<double, double> paddedRange(double low, double high, double empty) {
    // Pulling both ends to 0 first means that the axis holds 0 even when all values lie on one
    // side of it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!(high > low)) return {0.0, empty};
    // The room is 8 % of the span. Values from 0 to 2 give 0 to 2.16, as a lower end at 0 stays
    // there, while -1 to 1 gives -1.16 to 1.16.
    const double pad = 0.08 * (high - low);
    return {low < 0.0 ? low - pad : 0.0, high + pad};
}

// The axes of a plot without a point: the lattice's pulses of the examples
// are up to about 2.5 high and move up to about 0.01 sites a step; a
// box-ball row's blocks are a few balls long and move their length a step.
constexpr double kEmptyLatticeAmplitude = 2.5;
constexpr double kEmptyLatticeSpeed = 0.01;
// Serves both axes of an empty box-ball plot.
constexpr double kEmptyBallLength = 10.0;

// Points along the small-amplitude law: a smooth parabola at any width.
constexpr int kLawPoints = 64;

// Wraps the model in a sorting proxy and builds a read-only table on it. The proxy is a child of
// the model and lives as long as it does; the view has no parent yet and belongs to whichever
// widget it is put in. Row numbers of the view are those of the proxy, so they must be mapped
// before they index the model's data.
QTableView* makeTable(const QString& name, QAbstractItemModel* model, int sortColumn) {
    auto* sorted = new QSortFilterProxyModel(model);
    sorted->setSourceModel(model);
    // Sorting by the displayed text would put 10 before 9.
    sorted->setSortRole(Qt::UserRole);
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(sortColumn, Qt::AscendingOrder);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// The rows of the source model selected in view, in the source's order.
std::vector<int> selectedSourceRows(const QTableView& view) {
    std::vector<int> rows;
    // The cast holds only for views built by makeTable(), whose model is always such a proxy.
    const auto* proxy = static_cast<const QSortFilterProxyModel*>(view.model());
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        rows.push_back(proxy->mapToSource(index).row());
    // The selection comes in no useful order, and selectedCsv() relies on ascending rows for its
    // single pass over the collisions.
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

// The order of the steps matters: the tables get their models before their selections are
// connected, the chart view exists before addMenus() hangs an action on it, and the first
// showTracks() comes after every widget it writes to, the summary label included.
SolitonsWindow::SolitonsWindow(QWidget* parent) : QMainWindow(parent, Qt::Tool) {
    setObjectName(QStringLiteral("SolitonsWindow"));
    setWindowTitle(tr("Solitons"));
    resize(560, 760);

    m_model = new TrackTableModel(this);
    m_view = makeTable(QStringLiteral("TracksTable1"), m_model, TrackTableModel::Id);
    // A speed keeps all its digits on one line; the other columns share the rest.
    m_view->horizontalHeader()->setSectionResizeMode(TrackTableModel::Speed, QHeaderView::ResizeToContents);
    m_collisions = new CollisionTableModel(this);
    m_collisionsView = makeTable(QStringLiteral("CollisionsTable1"), m_collisions, CollisionTableModel::Step);
    // Copying takes the rows of the table where rows were selected last.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_collisionsInUse = false; });
    connect(m_collisionsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_collisionsInUse = true; });

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_live = new QScatterSeries(m_chart);
    m_live->setName(tr("followed"));
    m_live->setMarkerSize(9.0);
    m_live->setColor(QColor(33, 145, 140));
    m_ended = new QScatterSeries(m_chart);
    m_ended->setName(tr("ended"));
    m_ended->setMarkerSize(7.0);
    m_ended->setColor(QColor(160, 160, 160));
    m_law = new QLineSeries(m_chart);
    m_law->setName(tr("small-amplitude law"));
    QPen lawPen(QColor(200, 90, 40));
    lawPen.setStyle(Qt::DashLine);
    lawPen.setWidthF(1.5);
    m_law->setPen(lawPen);
    m_chart->addSeries(m_law);
    m_waves = new QLineSeries(m_chart);
    m_waves->setName(tr("solitary waves (computed)"));
    QPen wavePen(QColor(60, 60, 200));
    wavePen.setWidthF(2.0);
    m_waves->setPen(wavePen);
    // Hidden until showWaveCurve() brings points, so that the legend doesn't name a curve that
    // isn't there.
    m_waves->setVisible(false);
    m_chart->addSeries(m_waves);
    m_chart->addSeries(m_ended);
    m_chart->addSeries(m_live);
    m_amplitudeAxis = new QValueAxis(m_chart);
    m_speedAxis = new QValueAxis(m_chart);
    m_chart->addAxis(m_amplitudeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_speedAxis, Qt::AlignLeft);
    // A series can be attached only to axes of the chart it is in, so this follows the adding of
    // both.
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{m_live, m_ended, m_law, m_waves}) {
        series->attachAxis(m_amplitudeAxis);
        series->attachAxis(m_speedAxis);
    }
    m_chartView = new QChartView(m_chart);
    m_chartView->setObjectName(QStringLiteral("SolitonsChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(120);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_view);
    split->addWidget(m_collisionsView);
    split->addWidget(m_chartView);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 3);
    // The tables need a few rows; the plot gets the rest (the stretch only
    // shares out space gained later).
    split->setSizes({200, 130, 380});

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 0);
    column->addWidget(makeRuleRow());
    column->addWidget(split, 1);
    setCentralWidget(central);
    addMenus();

    m_summary = new QLabel;
    // The label's own width is ignored, so a long summary is cut off and doesn't force the window
    // wider.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_summary, 1);
    // An empty list gives the window a defined start: axes with titles and default ranges, no law,
    // and a summary of zero tracks.
    showTracks({}, false, 0);
    addCloseKeys(*this);
}

SolitonsWindow::~SolitonsWindow() = default;

// The export items only emit signals, leaving the choice of a file to the receiver; copying is
// done here.
void SolitonsWindow::addMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Gives each item its object name, connects it, and returns the action for callers that need
    // more than a menu entry.
    const auto item = [this](QMenu* menu, const QString& name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(file, QStringLiteral("ExportTracks1"), tr("Export tracks (CSV)\u2026"),
         [this] { emit exportTracksAsked(); });
    item(file, QStringLiteral("ExportCollisions1"), tr("Export collisions (CSV)\u2026"),
         [this] { emit exportCollisionsAsked(); });
    file->addSeparator();
    item(file, QStringLiteral("ExportPlotPng1"), tr("Export plot (PNG)\u2026"),
         [this] { emit exportPlotAsked(false); });
    // The flag of the signal tells the two kinds apart: true asks for SVG, false for PNG.
    item(file, QStringLiteral("ExportPlotSvg1"), tr("Export plot (SVG)\u2026"),
         [this] { emit exportPlotAsked(true); });
    QAction* figure = item(file, QStringLiteral("ExportPlotFigure1"), tr("Export plot (PNG, SVG, PDF)\u2026"),
                           [this] { emit exportFigureAsked(); });
    // Also on the plot itself, where a user who wants the picture looks.
    m_chartView->addAction(figure);
    // With this policy the view builds its context menu from its own actions; the item in both
    // places is one and the same action.
    m_chartView->setContextMenuPolicy(Qt::ActionsContextMenu);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* copy =
        item(edit, QStringLiteral("CopyRows1"), tr("&Copy selected rows"), [this] { copySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
}

// Creates the two fields of the noise rule, which showSpuriousRule() and ruleFieldEdited() use
// later, and returns them as a row without a parent; the caller's layout takes it over.
QWidget* SolitonsWindow::makeRuleRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spreadFactor = new QDoubleSpinBox;
    m_spreadFactor->setObjectName(QStringLiteral("SpreadFactor1"));
    m_spreadFactor->setRange(0.0, 1000.0);
    m_spreadFactor->setDecimals(1);
    m_spreadFactor->setSingleStep(1.0);
    m_spreadFactor->setToolTip(
        tr("A peak counts as a soliton only when it stands this many times the background's spread "
           "above the background (0: no such rule)"));
    m_minLifetime = new QSpinBox;
    m_minLifetime->setObjectName(QStringLiteral("MinLifetime1"));
    m_minLifetime->setRange(0, 100000000);
    m_minLifetime->setSingleStep(100);
    m_minLifetime->setSuffix(tr(" steps"));
    m_minLifetime->setToolTip(tr("Tracks followed for fewer steps are not shown (0: all)"));
    auto* peaks = new QLabel(tr("Noise: peaks below"));
    auto* spreads = new QLabel(tr("\u00d7 spread, tracks under"));
    peaks->setBuddy(m_spreadFactor);
    spreads->setBuddy(m_minLifetime);
    layout->addWidget(peaks);
    layout->addWidget(m_spreadFactor);
    layout->addWidget(spreads);
    layout->addWidget(m_minLifetime);
    layout->addStretch(1);
    // Connected last, so that setting up the fields sends no rule.
    connect(m_spreadFactor, &QDoubleSpinBox::valueChanged, this, &SolitonsWindow::ruleFieldEdited);
    connect(m_minLifetime, &QSpinBox::valueChanged, this, &SolitonsWindow::ruleFieldEdited);
    return row;
}

// Sends both numbers whichever field changed, so the receiver gets a complete rule each time.
void SolitonsWindow::ruleFieldEdited() {
    emit spuriousRuleEdited(SpuriousRule{m_spreadFactor->value(), m_minLifetime->value()});
}

// Puts a rule into the fields without reporting it as an edit. With the signals left on, the first
// setValue() would send out a mix of the new spread and the old lifetime.
void SolitonsWindow::showSpuriousRule(const SpuriousRule& rule) {
    const QSignalBlocker spreadQuiet(m_spreadFactor);
    const QSignalBlocker lifetimeQuiet(m_minLifetime);
    m_spreadFactor->setValue(rule.spreadFactor);
    // Clamped while still 64 bits wide: a lifetime of 5000000000 shows as 100000000, where a plain
    // conversion to int could not hold it.
    m_minLifetime->setValue(int(std::clamp<std::int64_t>(rule.minLifetime, 0, m_minLifetime->maximum())));
}

// This is the model behind the proxy, so its rows are in the order of the tracks whatever the view
// is sorted by.
QAbstractItemModel& SolitonsWindow::table() { return *m_model; }

QAbstractItemModel& SolitonsWindow::collisionsTable() { return *m_collisions; }

QString SolitonsWindow::summary() const { return m_summary->text(); }

// Only the front part of the pool is in use; the series behind it are empty and hidden.
std::vector<QLineSeries*> SolitonsWindow::errorBars() const {
    return {m_bars.begin(), m_bars.begin() + std::ptrdiff_t(m_barsShown)};
}

void SolitonsWindow::setExperiment(const QString& name) {
    const QString title = name.isEmpty() ? tr("Solitons") : tr("Solitons — %1").arg(name);
    if (windowTitle() != title) setWindowTitle(title);
}

// The table whose selection changed last decides what is written. Rows come out in the order of
// the tracks, not in that of the sorted view, and an empty selection passes an empty list on to
// the CSV writer.
std::string SolitonsWindow::selectedCsv() const {
    if (m_collisionsInUse) {
        // The selected collisions, each under a copy of its track without the others.
        std::vector<int> rows = selectedSourceRows(*m_collisionsView);
        // Walks all collisions once, counting rows as CollisionTableModel::setTracks() laid them
        // out. With tracks of 2, 0 and 3 collisions and rows 1 and 3 selected, this picks the
        // second collision of the first track and the second of the third.
        std::vector<Track> picked;
        int row = 0;
        auto next = rows.begin();
        for (const Track& t : m_tracks) {
            // Only the id and the picked collisions are filled in.
            Track shell;
            shell.id = t.id;
            for (const Collision& c : t.collisions) {
                if (next != rows.end() && *next == row) {
                    shell.collisions.push_back(c);
                    ++next;
                }
                // Counts every collision, picked or not, to stay level with the table.
                ++row;
            }
            if (!shell.collisions.empty()) picked.push_back(std::move(shell));
        }
        return CollisionsCsv(picked);
    }
    std::vector<Track> picked;
    // Row k of the model is m_tracks[k], because showTracks() fills both from the same list.
    for (const int row : selectedSourceRows(*m_view)) picked.push_back(m_tracks[std::size_t(row)]);
    return TracksCsv(picked);
}

void SolitonsWindow::copySelection() {
    QApplication::clipboard()->setText(QString::fromStdString(selectedCsv()));
}

QWidget& SolitonsWindow::plotView() { return *m_chartView; }

QImage SolitonsWindow::plotImage() const { return m_chartView->grab().toImage(); }

// Draws the plot as it stands on screen. On failure it returns false and puts a message in error,
// which may be null.
bool SolitonsWindow::savePlotSvg(const QString& file, QString* error) const {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(m_chartView->size());
    // The view box equals the size, so one unit of the drawing is one pixel of the widget.
    svg.setViewBox(QRect(QPoint(0, 0), m_chartView->size()));
    svg.setTitle(windowTitle());
    svg.setDescription(tr("Speed over amplitude of the soliton tracks"));
    QPainter painter;
    // Begun by hand and not in the painter's constructor, so that a file that won't open is
    // noticed before anything is drawn.
    if (!painter.begin(&svg)) {
        if (error) *error = tr("the file cannot be opened for writing");
        return false;
    }
    m_chartView->render(&painter);
    if (!painter.end()) {
        if (error) *error = tr("the picture could not be completed");
        return false;
    }
    return true;
}

// Draws one vertical line per track from a pool of series that grows when needed and is reused at
// the next call. The series stay in the chart, so five bars followed by three leave two in
// reserve.
void SolitonsWindow::showErrorBars(std::span<const Track> tracks) {
    m_barsShown = 0;
    for (const Track& t : tracks) {
        // A bar needs a finite place and a finite error above 0; the other tracks get none, though
        // their points may still be plotted.
        if (!std::isfinite(t.speed) || !std::isfinite(t.meanAmplitude) || !std::isfinite(t.speedError) ||
            !(t.speedError > 0.0))
            continue;
        if (m_barsShown == m_bars.size()) {
            auto* bar = new QLineSeries(m_chart);
            // Added to the chart before its axes are attached and its legend markers are looked
            // up, since both need a series the chart already knows.
            m_chart->addSeries(bar);
            bar->attachAxis(m_amplitudeAxis);
            bar->attachAxis(m_speedAxis);
            for (QLegendMarker* marker : m_chart->legend()->markers(bar)) marker->setVisible(false);
            m_bars.push_back(bar);
        }
        QLineSeries* bar = m_bars[m_barsShown++];
        bar->setColor(t.alive ? m_live->color() : m_ended->color());
        // A speed of 0.010 with an error of 0.002 gives a line from 0.008 to 0.012 at the track's
        // amplitude.
        bar->replace(QList<QPointF>{{t.meanAmplitude, t.speed - t.speedError},
                                    {t.meanAmplitude, t.speed + t.speedError}});
        bar->setVisible(true);
    }
    // Empties what an earlier call with more bars left behind.
    for (std::size_t k = m_barsShown; k < m_bars.size(); ++k) {
        m_bars[k]->clear();
        m_bars[k]->setVisible(false);
    }
}

// Replaces everything the window shows about tracks. The law is optional and is drawn only for the
// lattice, never for box-ball; the curve of showWaveCurve() is left as it is.
void SolitonsWindow::showTracks(std::span<const Track> tracks, bool boxBall, std::int64_t step,
                                const std::optional<ContinuumSpeed>& law) {
    // The copy keeps selectedCsv() working after the caller's list is gone, and it must be renewed
    // together with both models.
    m_tracks.assign(tracks.begin(), tracks.end());
    m_model->setTracks(tracks, boxBall);
    m_collisions->setTracks(tracks);
    QList<QPointF> live;
    QList<QPointF> ended;
    double lowA = 0.0, highA = 0.0, lowV = 0.0, highV = 0.0;
    int alive = 0;
    for (const Track& t : tracks) {
        alive += t.alive ? 1 : 0;
        // A track without a speed or amplitude has no place in the plot, but it is already counted
        // above and keeps its row in the table.
        if (std::isnan(t.speed) || std::isnan(t.meanAmplitude)) continue;
        (t.alive ? live : ended).append(QPointF(t.meanAmplitude, t.speed));
        // An unknown error widens nothing, so the axis then has to hold only the point itself.
        const double error = std::isfinite(t.speedError) ? t.speedError : 0.0;
        lowA = std::min(lowA, t.meanAmplitude);
        highA = std::max(highA, t.meanAmplitude);
        lowV = std::min(lowV, t.speed - error);
        highV = std::max(highV, t.speed + error);
    }
    m_live->replace(live);
    m_ended->replace(ended);
    showErrorBars(tracks);
    const auto [a0, a1] = paddedRange(lowA, highA, boxBall ? kEmptyBallLength : kEmptyLatticeAmplitude);
    const auto [v0, v1] = paddedRange(lowV, highV, boxBall ? kEmptyBallLength : kEmptyLatticeSpeed);
    m_amplitudeAxis->setRange(a0, a1);
    m_speedAxis->setRange(v0, v1);
    // Rounding to nice numbers may move the ends set above, which is why the law below reads its
    // range back from the axis.
    m_amplitudeAxis->applyNiceNumbers();
    m_speedAxis->applyNiceNumbers();

    // The law over the whole amplitude axis; the plot clips it to the speed axis.
    QList<QPointF> line;
    if (law && !boxBall) {
        const double from = std::max(0.0, m_amplitudeAxis->min());
        const double to = m_amplitudeAxis->max();
        // Both ends are included, so 64 steps give 65 points: on an axis from 0 to 3, k = 32 lands
        // on 1.5.
        for (int k = 0; k <= kLawPoints; ++k) {
            const double amplitude = from + (to - from) * k / kLawPoints;
            const double speed = law->at(amplitude);
            if (std::isfinite(speed)) line.append(QPointF(amplitude, speed));
        }
    }
    m_law->replace(line);
    m_law->setVisible(!line.isEmpty());

    // The separate flag makes the first call write the titles even when the kind equals the
    // starting value of m_boxBall.
    if (!m_axesNamed || boxBall != m_boxBall) {
        m_boxBall = boxBall;
        m_axesNamed = true;
        m_amplitudeAxis->setTitleText(boxBall ? tr("Length of the block (balls)")
                                              : tr("Amplitude A (units of y above the background)"));
        m_speedAxis->setTitleText(boxBall ? tr("Speed (boxes/step)") : tr("Speed (sites/lattice step)"));
    }
    // Kept apart from the label, so that showWaveCurve() can rebuild the summary without the
    // tracks.
    m_counts = tr("%1 tracks, %2 followed, at step %3").arg(tracks.size()).arg(alive).arg(step);
    m_summary->setText(m_wavesEnd.isEmpty() ? m_counts : m_counts + QStringLiteral("; ") + m_wavesEnd);
}

// Replaces the computed curve and the note on where it ended. The axes keep the range that the
// tracks gave them, and empty lists hide the curve.
void SolitonsWindow::showWaveCurve(const std::vector<double>& amplitudes, const std::vector<double>& speeds,
                                   const QString& end) {
    QList<QPointF> line;
    // Stops at the shorter list: five amplitudes with four speeds make four points.
    for (std::size_t k = 0; k < std::min(amplitudes.size(), speeds.size()); ++k)
        line.append(QPointF(amplitudes[k], speeds[k]));
    m_waves->replace(line);
    m_waves->setVisible(!line.isEmpty());
    m_wavesEnd = end.isEmpty() ? QString() : tr("computed waves: %1").arg(end);
    // Joined in the same way as in showTracks(), so the summary reads alike whichever of the two
    // was called last.
    m_summary->setText(m_wavesEnd.isEmpty() ? m_counts : m_counts + QStringLiteral("; ") + m_wavesEnd);
}

}  // namespace lattirune
