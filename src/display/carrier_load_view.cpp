/*
 * Plots the carrier's load as one bar per box, scaled to the widget's present size. setLoad only
 * stores the data and asks for a repaint; paintEvent works out the whole geometry afresh from the
 * stored values, so a resize needs no extra handling.
 */
#include "display/carrier_load_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace lattirune {

namespace {

constexpr int kLeft = 28;  // the load numbers
constexpr int kRight = 6;
constexpr int kTop = 6;
constexpr int kBottom = 16;  // the box numbers

}  // namespace

CarrierLoadView::CarrierLoadView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(70);
    // The width stretches with the window, while the height stays at that of sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CarrierLoadView::setLoad(std::vector<int> load, int capacity) {
    // An unchanged load and capacity cost no repaint.
    if (load == m_load && capacity == m_capacity) return;
    m_load = std::move(load);
    m_capacity = capacity;
    update();
}

void CarrierLoadView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QColor ink = palette().color(QPalette::Text);
    painter.setPen(ink);
    const QRect plot = rect().adjusted(kLeft, kTop, -kRight, -kBottom);
    // The early return also protects the code below: an empty load has no largest element to read
    // and would make boxWidth a division by zero.
    if (m_load.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.drawText(rect(), Qt::AlignCenter, tr("no step yet"));
        return;
    }
    // At least 1, so a load of all zeros does not divide by zero in unit.
    const int most = std::max(1, *std::max_element(m_load.begin(), m_load.end()));
    // The capacity line is drawn only up to twice the largest load, as a higher one would flatten
    // the bars. With a largest load of 5, capacity 10 is drawn and sets the top to 10; capacity 11
    // is left out and the top stays 5.
    const bool capped = m_capacity > 0 && m_capacity <= 2 * most;
    const int top = capped ? std::max(most, m_capacity) : most;
    const double boxWidth = plot.width() / double(m_load.size());
    const double unit = plot.height() / double(top);
    for (std::size_t i = 0; i < m_load.size(); ++i) {
        if (m_load[i] <= 0) continue;
        const double height = m_load[i] * unit;
        // QRect's bottom() is the last row inside, so the bars stand on bottom() + 1. Bars wider
        // than 3 pixels leave a gap of 1. Narrower ones are at least 1 pixel wide and may overlap:
        // 400 boxes on 200 pixels have a pitch of 0.5.
        painter.fillRect(QRectF(plot.left() + i * boxWidth, plot.bottom() + 1 - height,
                                std::max(1.0, boxWidth - (boxWidth > 3 ? 1 : 0)), height),
                         QColor(59, 82, 139));
    }
    painter.drawLine(plot.bottomLeft() + QPoint(0, 1), plot.bottomRight() + QPoint(0, 1));
    if (capped) {
        painter.setPen(QPen(QColor(200, 40, 40), 1, Qt::DashLine));
        const int y = int(plot.bottom() + 1 - m_capacity * unit);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(ink);
    }
    const int textHeight = QFontMetrics(font).height();
    painter.drawText(QRect(0, plot.top() - textHeight / 2, kLeft - 4, textHeight),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(top));
    painter.drawText(QRect(0, plot.bottom() + 1 - textHeight / 2, kLeft - 4, textHeight),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter.drawText(QRect(plot.left(), plot.bottom() + 2, 60, kBottom), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("0"));
    // Boxes are numbered from 0, so the last label is one less than their count.
    painter.drawText(QRect(plot.right() - 60, plot.bottom() + 2, 60, kBottom),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(m_load.size() - 1));
}

}  // namespace lattirune
