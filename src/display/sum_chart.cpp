#include "display/sum_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <algorithm>
#include <cmath>

namespace lattirune {

namespace {

// Marks per axis: enough to read a value off, few enough for 361 x 225 pixels.
constexpr int kTicksX = 7;
constexpr int kTicksY = 5;

}  // namespace

SumChart::SumChart(QWidget* parent)
    : QChartView(parent), m_series(new QLineSeries), m_axisX(new QCategoryAxis), m_axisY(new QCategoryAxis) {
    auto* chart = new QChart;
    chart->legend()->hide();
    // The right margin holds the second half of the last step's label.
    chart->setMargins(QMargins(1, 2, 14, 1));
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    // Every point of the sum is green; the line shows them joined.
    m_series->setObjectName("Series7");
    m_series->setPen(QPen(QColor(0, 128, 0), 1.5));
    m_series->setPointsVisible(false);
    chart->addSeries(m_series);
    // The labels are the tick values themselves, each chosen to be told
    // apart from its neighbours (axis_ticks.h).
    for (QCategoryAxis* axis : {m_axisX, m_axisY}) {
        axis->setLabelsFont(QFont("Liberation Sans", 8));
        axis->setTitleFont(QFont("Liberation Sans", 8));
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    }
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    plot(ChartData{});
}

void SumChart::setTicks(QCategoryAxis* axis, const AxisTicks& ticks, double lo, double hi) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    // A category ends at each tick; the first one starts a step before the
    // axis, so the first tick carries a label too.
    axis->setStartValue(ticks.first() - ticks.step);
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        axis->append(QString::fromStdString(ticks.labels[i]), ticks.values[i]);
    }
    // The end ticks may miss the data by the rounding of a multiple of the step.
    axis->setRange(std::min(ticks.first(), lo), std::max(ticks.last(), hi));
}

void SumChart::plot(const ChartData& data) {
    QList<QPointF> points;
    points.reserve(qsizetype(data.values.size()));
    for (std::size_t i = 0; i < data.values.size(); ++i) points.append(QPointF(double(i), data.values[i]));
    // One replace instead of point-by-point appends: 10 000 sums redraw once.
    m_series->replace(points);

    double minY = 0.0;
    double maxY = 1.0;
    bool first = true;
    for (const QPointF& p : points) {
        if (!std::isfinite(p.y())) continue;
        minY = first ? p.y() : std::min(minY, p.y());
        maxY = first ? p.y() : std::max(maxY, p.y());
        first = false;
    }
    // An empty chart still shows a scale of ten ticks.
    const double lastX = points.isEmpty() ? 10.0 : std::max(1.0, double(points.size()) - 1.0);
    setTicks(m_axisX, niceTicks(0.0, lastX, kTicksX, true), 0.0, lastX);
    setTicks(m_axisY, niceTicks(minY, maxY, kTicksY), minY, maxY);
    m_axisX->setTitleText(data.logProfile ? tr("site") : tr("tick"));
    m_axisY->setTitleText(data.logProfile ? tr("ln y") : tr("S"));
}

}  // namespace lattirune
