#include "display/scale_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace lattirune {

ScalePicture::ScalePicture(QWidget* parent) : QWidget(parent) {}

void ScalePicture::setScale(int pixelsPerUnit, double baseline) {
    // Compared bit for bit: a level of -0 or a NaN is a change like any other.
    if (pixelsPerUnit == m_pixelsPerUnit && std::memcmp(&baseline, &m_baseline, sizeof baseline) == 0) return;
    m_pixelsPerUnit = pixelsPerUnit;
    m_baseline = baseline;
    m_marks = heightRuler(pixelsPerUnit, baseline, kLength);
    update();
}

void ScalePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintScale(painter, devicePixelRatioF(), m_marks);
}

namespace {

// A filled rectangle whose edges sit on device-pixel boundaries: the
// logical rectangle is rounded in device pixels and at least one device
// pixel thick, so lines neither blur nor vanish.
void fillSnapped(QPainter& painter, qreal dpr, qreal x, qreal y, qreal width, qreal height,
                 const QColor& color) {
    const qreal left = std::round(x * dpr);
    const qreal top = std::round(y * dpr);
    const qreal right = std::max(left + 1, std::round((x + width) * dpr));
    const qreal bottom = std::max(top + 1, std::round((y + height) * dpr));
    painter.fillRect(QRectF(left / dpr, top / dpr, (right - left) / dpr, (bottom - top) / dpr), color);
}

}  // namespace

void ScalePicture::paintScale(QPainter& painter, qreal dpr, const std::vector<RulerMark>& marks) {
    if (dpr <= 0) {
        dpr = 1;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor ink(Qt::black);
    const QColor grey(128, 128, 128);
    fillSnapped(painter, dpr, kAxisX, kTopOffset, 1, kLength + 1, ink);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(grey);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const RulerMark& mark : marks) {
        const int y = kTopOffset + mark.pixel;
        fillSnapped(painter, dpr, kAxisX, y, (mark.numbered ? kMajorTickEnd : kMinorTickEnd) - kAxisX, 1,
                    ink);
        if (mark.numbered) {
            // Numbers centre on their tick, except at the top: the rows above
            // the window's top edge are hidden under the menu bar.
            const int top = std::max(y - 8, kTopOffset);
            painter.drawText(QRectF(kMajorTickEnd + 3, top, 30, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(mark.text));
        }
    }
    painter.restore();
}

}  // namespace lattirune
