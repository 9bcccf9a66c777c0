/*
 * Serves the rows of a sweep to a Qt view as text, working out each cell when asked rather than
 * storing a grid of strings. The columns depend on the request, so columnCount(), headerData() and
 * data() all count from leadingColumns() and must change together. show() swaps in the request and
 * its result as one step.
 */
#include "display/sweep_table_model.h"

#include <QStringList>

#include "model/number_text.h"

namespace lattirune {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr int kPeakColumns = 6;

}  // namespace

SweepTableModel::SweepTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SweepTableModel::show(SweepRequest request, SweepResult result) {
    // A full reset, because a new request can change the number of columns as well as the rows.
    beginResetModel();
    m_request = std::move(request);
    m_result = std::move(result);
    endResetModel();
}

int SweepTableModel::leadingColumns() const { return m_request.second ? 4 : 3; }

int SweepTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_result.rows.size());
}

int SweepTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A grid with speeds has 4 + 1 + 6 + 1 = 12 columns, a one-parameter sweep without them 3 + 1
    // + 6 = 10.
    return leadingColumns() + 1 + kPeakColumns + (m_request.trackSpeeds ? 1 : 0);
}

QVariant SweepTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const int leading = leadingColumns();
    if (section == 0) return text(sweepParameterWord(m_request.first.parameter));
    if (section == 1 && m_request.second) return text(sweepParameterWord(m_request.second->parameter));
    // Counted back from the sum column, so one test covers both layouts: steps is column 1 of a
    // one-parameter sweep and column 2 of a grid.
    if (section == leading - 2) return tr("steps");
    if (section == leading - 1) return tr("end");
    if (section == leading) return tr("sum");
    if (section <= leading + kPeakColumns) return tr("peak%1").arg(section - leading);
    return tr("speeds");
}

QVariant SweepTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const SweepRow& row = m_result.rows[std::size_t(index.row())];
    const int leading = leadingColumns();
    const int column = index.column();
    if (column == 0) return text(sweepValueText(m_request.first.parameter, row.value));
    if (column == 1 && m_request.second) return text(sweepValueText(m_request.second->parameter, row.value2));
    if (column == leading - 2) return QString::number(row.steps);
    if (column == leading - 1) return text(sweepEndWord(row.end));
    if (column == leading) return text(formatReal(row.finalSum));
    // With 3 leading columns, columns 4 to 9 read peaks[0] to peaks[5].
    if (column <= leading + kPeakColumns)
        return text(formatReal(row.peaks[std::size_t(column - leading - 1)]));
    QStringList speeds;
    for (const double v : row.trackSpeeds) speeds << text(formatReal(v));
    return speeds.join(' ');
}

}  // namespace lattirune
