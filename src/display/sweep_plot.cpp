/*
 * Turns the rows of a sweep into pictures: one number is picked from a row, and lists of such
 * numbers are drawn as a line chart or as a coloured grid. NaN stands for a missing number, and
 * both drawings skip it. The chart keeps the points it was last given, so a change of axis kind
 * can redraw them through replot(). The grid works in two stages: setGrid() renders the cells to a
 * small image, and paintEvent() scales that image and adds the labels.
 */
#include "display/sweep_plot.h"

#include <QChart>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "model/number_text.h"

namespace lattirune {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QString shortNumber(double value) { return QString::fromStdString(formatReal(value)); }

// Least and most finite value; {0, 1} when there is none.
std::pair<double, double> finiteRange(const std::vector<double>& values) {
    double least = std::numeric_limits<double>::infinity();
    double most = -least;
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        least = std::min(least, v);
        most = std::max(most, v);
    }
    if (least > most) return {0.0, 1.0};
    return {least, most};
}

// Some room around a range, and a range of one value widened to show it.
std::pair<double, double> padded(std::pair<double, double> range) {
    auto [least, most] = range;
    const double span = most - least;
    // A range of 0 to 200 becomes -10 to 210. A single value 40 gets 2 on each side, and a single
    // 0 gets the tiny fixed pad, so the range still has a width.
    const double pad = span > 0 ? span * 0.05 : std::max(std::fabs(least) * 0.05, 1e-12);
    return {least - pad, most + pad};
}

}  // namespace

double sweepQuantity(const SweepRow& row, SweepQuantity quantity) {
    switch (quantity) {
        case SweepQuantity::TravelTime:
            return row.end == SweepEnd::Arrival ? double(row.steps) : kNaN;
        case SweepQuantity::FinalSum:
            return row.finalSum;
        case SweepQuantity::LargestPeak:
            // Taken without comparing the peaks, so this relies on them being stored largest
            // first.
            return row.peaks[0];
        case SweepQuantity::TrackSpeed:
            break;
    }
    return row.trackSpeeds.empty() ? kNaN : row.trackSpeeds.front();
}

QString sweepQuantityTitle(SweepQuantity quantity) {
    switch (quantity) {
        case SweepQuantity::TravelTime:
            return QObject::tr("Travel time (steps)");
        case SweepQuantity::FinalSum:
            return QObject::tr("Final sum");
        case SweepQuantity::LargestPeak:
            return QObject::tr("Largest peak");
        case SweepQuantity::TrackSpeed:
            break;
    }
    return QObject::tr("Speed of the first track (sites/step)");
}

// --- The line chart --------------------------------------------------------------------

SweepLineChart::SweepLineChart(QWidget* parent)
    : QChartView(parent), m_line(new QLineSeries), m_dots(new QScatterSeries) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    m_line->setPen(QPen(QColor(0, 90, 160), 1.5));
    m_dots->setObjectName("sweepDots");
    m_dots->setMarkerSize(6);
    m_dots->setColor(QColor(0, 90, 160));
    m_dots->setBorderColor(QColor(0, 90, 160));
    // The chart takes ownership of both series. They have to be in it before makeAxis() runs,
    // because an axis can be attached only to a series of the same chart; setChart() comes first
    // too, since makeAxis() finds the chart through chart().
    chart->addSeries(m_line);
    chart->addSeries(m_dots);
    setChart(chart);
    m_axisX = makeAxis(false, Qt::AlignBottom, nullptr);
    m_axisY = makeAxis(false, Qt::AlignLeft, nullptr);
    setRenderHint(QPainter::Antialiasing);
}

QAbstractAxis* SweepLineChart::makeAxis(bool logarithmic, Qt::Alignment side, QAbstractAxis* old) {
    QChart* chart = this->chart();
    if (old) {
        // removeAxis() hands ownership back, so the axis has to be deleted here. A pointer taken
        // earlier from axisX() or axisY() is then dangling.
        chart->removeAxis(old);
        delete old;
    }
    QAbstractAxis* axis = nullptr;
    if (logarithmic) {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        log->setLabelFormat("%.6g");
        log->setMinorTickCount(8);
        axis = log;
    } else {
        auto* linear = new QValueAxis;
        linear->setLabelFormat("%.6g");
        axis = linear;
    }
    axis->setObjectName(side == Qt::AlignBottom ? "sweepAxisX" : "sweepAxisY");
    chart->addAxis(axis, side);
    m_line->attachAxis(axis);
    m_dots->attachAxis(axis);
    return axis;
}

void SweepLineChart::setLogarithmic(bool x, bool y) {
    // Compared with the old flags, which are updated only afterwards, so an axis is rebuilt only
    // when its kind changes. The flags must match the real axes, because replot() filters points
    // by the flags while setAxisRange() goes by the axis type.
    if (x != m_logX) m_axisX = makeAxis(x, Qt::AlignBottom, m_axisX);
    if (y != m_logY) m_axisY = makeAxis(y, Qt::AlignLeft, m_axisY);
    m_logX = x;
    m_logY = y;
    replot();
}

void SweepLineChart::plot(const std::vector<double>& xs, const std::vector<double>& ys, const QString& xTitle,
                          const QString& yTitle) {
    m_xs = xs;
    m_ys = ys;
    m_xTitle = xTitle;
    m_yTitle = yTitle;
    replot();
}

namespace {

// The range of an axis over values: padded on a linear axis; on a
// logarithmic one from the decade at or below the least to the decade at or
// above the most.
void setAxisRange(QAbstractAxis* axis, const std::vector<double>& values) {
    if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
        auto [least, most] = finiteRange(values);
        // The range 0 to 1 that finiteRange() gives for no values would make log10(0) minus
        // infinity, so an empty chart shows 1 to 10. Other values must be above 0, which replot()
        // ensures.
        if (values.empty()) std::tie(least, most) = std::pair(1.0, 10.0);
        // Values from 3 to 250 give an axis from 1 to 1000.
        double low = std::pow(10.0, std::floor(std::log10(least)));
        double high = std::pow(10.0, std::ceil(std::log10(most)));
        // When all values are the same power of ten, such as 100, both ends fall on it, and the
        // axis is stretched to run from 100 to 1000.
        if (high <= low) high = low * 10.0;
        log->setRange(low, high);
        return;
    }
    auto* linear = static_cast<QValueAxis*>(axis);
    const auto [v0, v1] = padded(finiteRange(values));
    linear->setRange(v0, v1);
    // Round tick values: 2000, 4000, ... rather than a fifth of the data's span.
    linear->applyNiceNumbers();
}

}  // namespace

void SweepLineChart::replot() {
    // A line through the defined points: a run that did not arrive has no
    // travel time and is only missing from the line, not drawn at zero.
    QList<QPointF> points;
    std::vector<double> shownX, shownY;
    for (std::size_t i = 0; i < m_xs.size() && i < m_ys.size(); ++i) {
        if (!std::isfinite(m_ys[i]) || !std::isfinite(m_xs[i])) continue;
        // Dropped before the ranges are computed, since the logarithm of such a value would spoil
        // the axis limits as well as the point.
        if ((m_logX && m_xs[i] <= 0) || (m_logY && m_ys[i] <= 0)) continue;
        points.append(QPointF(m_xs[i], m_ys[i]));
        shownX.push_back(m_xs[i]);
        shownY.push_back(m_ys[i]);
    }
    m_line->replace(points);
    m_dots->replace(points);
    // The linear x axis spans every value swept, also those without a point.
    setAxisRange(m_axisX, m_logX ? shownX : m_xs);
    setAxisRange(m_axisY, shownY);
    m_axisX->setTitleText(m_xTitle);
    m_axisY->setTitleText(m_yTitle);
}

// --- The heat map ----------------------------------------------------------------------

SweepHeatMap::SweepHeatMap(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 240);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

QColor SweepHeatMap::colourAt(double fraction) {
    // Dark blue, teal, green, yellow: light rises with the value, and the
    // scale stays readable in grey.
    static const QColor stops[] = {QColor(40, 20, 100), QColor(35, 110, 140), QColor(50, 170, 100),
                                   QColor(250, 230, 40)};
    const double t = std::clamp(fraction, 0.0, 1.0) * 3.0;
    // t runs from 0 to 3 over three segments. The limit of 2 keeps i + 1 inside the array:
    // fraction 1 gives segment 2 with f = 1, the last stop itself. Fraction 0.5 gives t = 1.5, so
    // i = 1 and f = 0.5, halfway from teal to green: (43, 140, 120).
    const int i = std::min(int(t), 2);
    const double f = t - i;
    const QColor& a = stops[i];
    const QColor& b = stops[i + 1];
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * f)),
                  int(std::lround(a.green() + (b.green() - a.green()) * f)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * f)));
}

void SweepHeatMap::setGrid(std::vector<double> xs, std::vector<double> ys, std::vector<double> values,
                           QString xTitle, QString yTitle, QString title) {
    m_xs = std::move(xs);
    m_ys = std::move(ys);
    m_values = std::move(values);
    m_xTitle = std::move(xTitle);
    m_yTitle = std::move(yTitle);
    m_title = std::move(title);
    std::tie(m_least, m_most) = finiteRange(m_values);

    const int columns = int(m_xs.size());
    const int rows = int(m_ys.size());
    // An image of zero width or height would be null, so even an empty grid gets at least one
    // pixel.
    m_cells = QImage(std::max(columns, 1), std::max(rows, 1), QImage::Format_RGB32);
    m_cells.fill(QColor(200, 200, 200));
    const double span = m_most - m_least;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // The second parameter varies fastest: with 3 rows, i = 2 and j = 1 give k = 7.
            const std::size_t k = std::size_t(i) * std::size_t(rows) + std::size_t(j);
            if (k >= m_values.size() || !std::isfinite(m_values[k])) continue;
            // When all finite values are equal there is no span to divide by, and their cells take
            // the middle colour.
            const double fraction = span > 0 ? (m_values[k] - m_least) / span : 0.5;
            // Image rows count downwards, so j is flipped: of 3 rows, j = 0 lands in row 2, at the
            // bottom.
            m_cells.setPixelColor(i, rows - 1 - j, colourAt(fraction));
        }
    }
    update();
}

void SweepHeatMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const int left = 12 + line + metrics.horizontalAdvance("-0.000000");
    const int right = 90;
    const int top = 8 + line;
    const int bottom = 10 + 3 * line;
    const QRect area(left, top, std::max(width() - left - right, 10), std::max(height() - top - bottom, 10));

    painter.drawText(QRect(0, 4, width(), line), Qt::AlignHCenter, m_title);
    // An empty grid shows just its title. Going on would divide by zero and make size() - 1 wrap
    // around.
    if (m_xs.empty() || m_ys.empty()) return;
    painter.drawImage(area, m_cells);
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    // The first, middle and last value of each parameter at its cell's centre.
    const double cellWidth = double(area.width()) / double(m_xs.size());
    const double cellHeight = double(area.height()) / double(m_ys.size());
    // Ten values are labelled at indices 0, 5 and 9; with one or two values some of these coincide
    // and the same label is drawn again in place.
    for (const std::size_t i : {std::size_t(0), m_xs.size() / 2, m_xs.size() - 1}) {
        const int x = area.left() + int((double(i) + 0.5) * cellWidth);
        painter.drawLine(x, area.bottom(), x, area.bottom() + 4);
        painter.drawText(QRect(x - 60, area.bottom() + 6, 120, line), Qt::AlignHCenter, shortNumber(m_xs[i]));
    }
    for (const std::size_t j : {std::size_t(0), m_ys.size() / 2, m_ys.size() - 1}) {
        // Counted up from the bottom edge, matching the flipped rows in setGrid().
        const int y = area.bottom() - int((double(j) + 0.5) * cellHeight);
        painter.drawLine(area.left() - 4, y, area.left(), y);
        painter.drawText(QRect(0, y - line / 2, area.left() - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                         shortNumber(m_ys[j]));
    }
    painter.drawText(QRect(area.left(), area.bottom() + 8 + line, area.width(), line), Qt::AlignHCenter,
                     m_xTitle);
    painter.save();
    // After the turn by -90 degrees the painter's x axis points up the widget, so the title's
    // rectangle is as wide as the plot is high. restore() brings back the usual coordinates for
    // the colour scale.
    painter.translate(4, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), line), Qt::AlignHCenter, m_yTitle);
    painter.restore();

    // The colour scale, least at the bottom.
    const QRect scale(area.right() + 16, area.top(), 16, area.height());
    for (int y = 0; y < scale.height(); ++y) {
        painter.setPen(colourAt(1.0 - double(y) / std::max(scale.height() - 1, 1)));
        painter.drawLine(scale.left(), scale.top() + y, scale.right(), scale.top() + y);
    }
    painter.setPen(Qt::black);
    painter.drawRect(scale.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(scale.right() + 4, scale.top() - line / 2, right, line), Qt::AlignLeft,
                     shortNumber(m_most));
    painter.drawText(QRect(scale.right() + 4, scale.bottom() - line / 2, right, line), Qt::AlignLeft,
                     shortNumber(m_least));
}

}  // namespace lattirune
