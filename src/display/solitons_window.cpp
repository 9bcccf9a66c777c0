#include "display/solitons_window.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QScatterSeries>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "display/tool_window.h"

namespace lattirune {

// One row per track; the sort role gives the numbers themselves.
class TrackTableModel : public QAbstractTableModel {
public:
    enum Column { Id, Amplitude, Speed, FirstStep, LastStep, Collisions, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setTracks(std::span<const Track> tracks, bool boxBall) {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(tracks.size());
        for (const Track& t : tracks)
            m_rows.push_back(
                {t.id, t.meanAmplitude, t.speed, t.firstStep, t.lastStep, int(t.collisions.size()), t.alive});
        const bool headersChange = boxBall != m_boxBall;
        m_boxBall = boxBall;
        endResetModel();
        if (headersChange) emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
        const Row& row = m_rows[std::size_t(index.row())];
        const double number = numberAt(row, index.column());
        switch (role) {
            case Qt::DisplayRole:
                if (std::isnan(number)) return QStringLiteral("—");
                if (index.column() == Amplitude) return QString::number(number, 'g', 4);
                if (index.column() == Speed) return QString::number(number, 'g', 5);
                return QString::number(static_cast<qlonglong>(number));
            case Qt::UserRole:
                return std::isnan(number) ? QVariant() : QVariant(number);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            case Qt::FontRole:
                if (row.alive) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                return {};
            case Qt::ToolTipRole:
                return row.alive ? tr("still followed") : tr("ended");
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
            // Two lines each, the unit below, so that six columns fit the window.
            case Id:
                return tr("Track\n");
            case Amplitude:
                return m_boxBall ? tr("Length\n(balls)") : tr("Amplitude\n(y)");
            case Speed:
                return m_boxBall ? tr("Speed\n(boxes/step)") : tr("Speed\n(sites/step)");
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

private:
    struct Row {
        int id;
        double amplitude;
        double speed;
        std::int64_t firstStep;
        std::int64_t lastStep;
        int collisions;
        bool alive;
    };
    static double numberAt(const Row& row, int column) {
        switch (column) {
            case Id:
                return row.id;
            case Amplitude:
                return row.amplitude;
            case Speed:
                return row.speed;
            case FirstStep:
                return double(row.firstStep);
            case LastStep:
                return double(row.lastStep);
            case Collisions:
                return row.collisions;
            default:
                return 0.0;
        }
    }

    std::vector<Row> m_rows;
    bool m_boxBall = false;
};

namespace {

// An axis range that holds 0 and every value, with a little room around.
std::pair<double, double> paddedRange(double low, double high) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!(high > low)) return {low - 1.0, high + 1.0};
    const double pad = 0.08 * (high - low);
    return {low < 0.0 ? low - pad : 0.0, high + pad};
}

}  // namespace

SolitonsWindow::SolitonsWindow(QWidget* parent) : QMainWindow(parent, Qt::Tool) {
    setObjectName(QStringLiteral("SolitonsWindow"));
    setWindowTitle(tr("Solitons"));
    resize(520, 700);

    m_model = new TrackTableModel(this);
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(m_model);
    sorted->setSortRole(Qt::UserRole);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("TracksTable1"));
    m_view->setModel(sorted);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(TrackTableModel::Id, Qt::AscendingOrder);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A speed keeps all its digits on one line; the other columns share the rest.
    m_view->horizontalHeader()->setSectionResizeMode(TrackTableModel::Speed, QHeaderView::ResizeToContents);
    m_view->setWordWrap(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);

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
    m_chart->addSeries(m_ended);
    m_chart->addSeries(m_live);
    m_amplitudeAxis = new QValueAxis(m_chart);
    m_speedAxis = new QValueAxis(m_chart);
    m_chart->addAxis(m_amplitudeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_speedAxis, Qt::AlignLeft);
    for (QScatterSeries* series : {m_live, m_ended}) {
        series->attachAxis(m_amplitudeAxis);
        series->attachAxis(m_speedAxis);
    }
    auto* chartView = new QChartView(m_chart);
    chartView->setObjectName(QStringLiteral("SolitonsChart1"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumHeight(200);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_view);
    split->addWidget(chartView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // The table needs a few rows; the plot gets the rest (the stretch only
    // shares out space gained later).
    split->setSizes({220, 440});
    setCentralWidget(split);
    m_summary = new QLabel;
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_summary, 1);
    showTracks({}, false, 0);
    addCloseKeys(*this);
}

SolitonsWindow::~SolitonsWindow() = default;

QAbstractItemModel& SolitonsWindow::table() { return *m_model; }

QString SolitonsWindow::summary() const { return m_summary->text(); }

void SolitonsWindow::setExperiment(const QString& name) {
    const QString title = name.isEmpty() ? tr("Solitons") : tr("Solitons — %1").arg(name);
    if (windowTitle() != title) setWindowTitle(title);
}

void SolitonsWindow::showTracks(std::span<const Track> tracks, bool boxBall, std::int64_t step) {
    m_model->setTracks(tracks, boxBall);
    QList<QPointF> live;
    QList<QPointF> ended;
    double lowA = 0.0, highA = 0.0, lowV = 0.0, highV = 0.0;
    int alive = 0;
    for (const Track& t : tracks) {
        alive += t.alive ? 1 : 0;
        if (std::isnan(t.speed) || std::isnan(t.meanAmplitude)) continue;
        (t.alive ? live : ended).append(QPointF(t.meanAmplitude, t.speed));
        lowA = std::min(lowA, t.meanAmplitude);
        highA = std::max(highA, t.meanAmplitude);
        lowV = std::min(lowV, t.speed);
        highV = std::max(highV, t.speed);
    }
    m_live->replace(live);
    m_ended->replace(ended);
    const auto [a0, a1] = paddedRange(lowA, highA);
    const auto [v0, v1] = paddedRange(lowV, highV);
    m_amplitudeAxis->setRange(a0, a1);
    m_speedAxis->setRange(v0, v1);
    m_amplitudeAxis->applyNiceNumbers();
    m_speedAxis->applyNiceNumbers();
    if (!m_axesNamed || boxBall != m_boxBall) {
        m_boxBall = boxBall;
        m_axesNamed = true;
        m_amplitudeAxis->setTitleText(boxBall ? tr("Length of the block (balls)")
                                              : tr("Amplitude A (units of y above the background)"));
        m_speedAxis->setTitleText(boxBall ? tr("Speed (boxes/step)") : tr("Speed (sites/lattice step)"));
    }
    m_summary->setText(tr("%1 tracks, %2 followed, at step %3").arg(tracks.size()).arg(alive).arg(step));
}

}  // namespace lattirune
