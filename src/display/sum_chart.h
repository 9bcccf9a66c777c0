#pragma once

#include <QChartView>

#include "lab/lab.h"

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

    // Replaces the series with the chart's points: the sums over the ticks,
    // or ln y over the sites.
    void plot(const ChartData& data);

private:
    QLineSeries* m_series;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
};

}  // namespace lattirune
