#pragma once

#include <QAbstractTableModel>

#include "sweep/sweep.h"

namespace lattirune {

// The rows of a sweep as a table: the value (and the second value of a
// grid), steps, end, the final sum, the six peak sums and, when the sweep
// followed the solitons, their speeds. It holds the sweep it shows.
class SweepTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SweepTableModel(QObject* parent = nullptr);

    void show(SweepRequest request, SweepResult result);
    const SweepRequest& request() const { return m_request; }
    const SweepResult& result() const { return m_result; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Columns before the sum: the value(s), steps and end.
    int leadingColumns() const;

    SweepRequest m_request;
    SweepResult m_result;
};

}  // namespace lattirune
