#pragma once

#include <QChartView>
#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "sweep/sweep.h"

class QAbstractAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace lattirune {

// What the plot of a sweep shows of each row.
enum class SweepQuantity {
    TravelTime,   // steps until arrival; runs that did not arrive have none
    FinalSum,     // the sum of the profile the run left
    LargestPeak,  // the largest of the six peak sums
    TrackSpeed,   // the speed of the first track, sites per step (tracked sweeps only)
};

// The quantity of a row, NaN where the row has none.
double sweepQuantity(const SweepRow& row, SweepQuantity quantity);
QString sweepQuantityTitle(SweepQuantity quantity);

// One parameter: the quantity over the values, as a line through dots. Gaps
// (NaN) leave the line out there. Either axis may be logarithmic; a point
// with a value of 0 or less has no place on such an axis and is left out.
class SweepLineChart : public QChartView {
    Q_OBJECT
public:
    explicit SweepLineChart(QWidget* parent = nullptr);

    void plot(const std::vector<double>& xs, const std::vector<double>& ys, const QString& xTitle,
              const QString& yTitle);
    // Draws the points plotted last on the axes asked for.
    void setLogarithmic(bool x, bool y);
    bool logarithmicX() const { return m_logX; }
    bool logarithmicY() const { return m_logY; }
    QScatterSeries* dots() const { return m_dots; }
    QAbstractAxis* axisX() const { return m_axisX; }
    QAbstractAxis* axisY() const { return m_axisY; }

private:
    void replot();
    QAbstractAxis* makeAxis(bool logarithmic, Qt::Alignment side, QAbstractAxis* old);

    QLineSeries* m_line;
    QScatterSeries* m_dots;
    QAbstractAxis* m_axisX = nullptr;
    QAbstractAxis* m_axisY = nullptr;
    bool m_logX = false;
    bool m_logY = false;
    std::vector<double> m_xs, m_ys;
    QString m_xTitle, m_yTitle;
};

// Two parameters: a heat map with the first parameter across and the second
// upwards, one cell per pair, its colour the quantity on a scale from dark
// blue (least) through green to yellow (most); cells without a value are grey.
class SweepHeatMap : public QWidget {
    Q_OBJECT
public:
    explicit SweepHeatMap(QWidget* parent = nullptr);

    // values[i * ys.size() + j] belongs to xs[i], ys[j].
    void setGrid(std::vector<double> xs, std::vector<double> ys, std::vector<double> values, QString xTitle,
                 QString yTitle, QString title);
    // One pixel per cell, first parameter across, second upwards.
    const QImage& cells() const { return m_cells; }

    static QColor colourAt(double fraction);  // 0 ... 1 along the scale

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> m_xs, m_ys, m_values;
    QString m_xTitle, m_yTitle, m_title;
    double m_least = 0.0, m_most = 0.0;
    QImage m_cells;
};

}  // namespace lattirune
