#pragma once

#include <QChartView>

#include "model/model_state.h"

class QLineSeries;
class QValueAxis;

namespace lattirune {

// The chart S(t): after each "Stop", the sum of every tick of the run, or the
// logarithm of the profile over the sites.
class SumChart : public QChartView {
    Q_OBJECT
public:
    explicit SumChart(QWidget* parent = nullptr);

    QLineSeries* series() const { return m_series; }

    // Replaces the series: sumHistory[0 .. sumHistoryCount) over the ticks, or
    // with logProfile, ln y(i) over the sites (0 where y(i) is not positive).
    void plotHistory(const ModelState& model, bool logProfile);

private:
    QLineSeries* m_series;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
};

}  // namespace lattirune
