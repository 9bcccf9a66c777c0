#include "display/sum_chart.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace lattirune {

SumChart::SumChart(QWidget* parent)
    : QChartView(parent), m_series(new QLineSeries), m_axisX(new QValueAxis), m_axisY(new QValueAxis) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(1, 2, 1, 1));
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    // Every point of the sum is green; the line shows them joined.
    m_series->setObjectName("Series7");
    m_series->setPen(QPen(QColor(0, 128, 0), 1.5));
    m_series->setPointsVisible(false);
    chart->addSeries(m_series);
    for (auto* axis : {m_axisX, m_axisY}) axis->setLabelsFont(QFont("Liberation Sans", 8));
    // Sums of a run often differ only in their sixth digit.
    m_axisX->setLabelFormat("%.0f");
    m_axisY->setLabelFormat("%.7g");
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    m_axisX->setRange(0, 10);
    m_axisY->setRange(0, 1);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
}

void SumChart::plot(const ChartData& data) {
    QList<QPointF> points;
    points.reserve(qsizetype(data.values.size()));
    for (std::size_t i = 0; i < data.values.size(); ++i) points.append(QPointF(double(i), data.values[i]));
    // One replace instead of point-by-point appends: 10 000 sums redraw once.
    m_series->replace(points);

    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool first = true;
    for (const QPointF& p : points) {
        if (!std::isfinite(p.y())) continue;
        if (first) {
            minX = maxX = p.x();
            minY = maxY = p.y();
            first = false;
        }
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (maxX <= minX) maxX = minX + 1;
    if (maxY <= minY) {
        const double pad = std::max(std::abs(minY) * 0.05, 0.5);
        minY -= pad;
        maxY += pad;
    }
    m_axisX->setRange(minX, maxX);
    m_axisY->setRange(minY, maxY);
    // Whole ticks at round places: "0 50 100 150", not "0 49.75 99.5".
    m_axisX->applyNiceNumbers();
}

}  // namespace lattirune
