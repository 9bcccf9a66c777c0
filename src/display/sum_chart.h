#pragma once

#include <QChartView>

#include "display/axis_ticks.h"
#include "lab/lab.h"

class QCategoryAxis;
class QLineSeries;

namespace lattirune {

// The chart S(t): after each "Stop", the sum of every tick of the run, or the
// logarithm of the profile over the sites.
class SumChart : public QChartView {
    Q_OBJECT
public:
    explicit SumChart(QWidget* parent = nullptr);

    QLineSeries* series() const { return m_series; }
    QCategoryAxis* axisX() const { return m_axisX; }
    QCategoryAxis* axisY() const { return m_axisY; }

    // Replaces the series with the chart's points: the sums over the ticks,
    // or ln y over the sites.
    void plot(const ChartData& data);

private:
    void setTicks(QCategoryAxis* axis, const AxisTicks& ticks, double lo, double hi);

    QLineSeries* m_series;
    QCategoryAxis* m_axisX;
    QCategoryAxis* m_axisY;
};

}  // namespace lattirune
