#include "display/scale_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lattirune {

ScalePicture::ScalePicture(QWidget* parent) : QWidget(parent) {}

void ScalePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintScale(painter, devicePixelRatioF());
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

void ScalePicture::paintScale(QPainter& painter, qreal dpr) {
    if (dpr <= 0) {
        dpr = 1;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor ink(Qt::black);
    const QColor grey(128, 128, 128);
    const int last = kTopOffset + (kTickCount - 1) * kTickStep;
    fillSnapped(painter, dpr, kAxisX, kTopOffset, 1, last - kTopOffset + 1, ink);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(grey);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < kTickCount; ++i) {
        const int y = kTopOffset + i * kTickStep;
        const bool major = i % 2 == 0;
        fillSnapped(painter, dpr, kAxisX, y, (major ? kMajorTickEnd : kMinorTickEnd) - kAxisX, 1, ink);
        if (major) {
            // Numbers centre on their tick, except "0.0": the rows above the
            // window's top edge are hidden under the menu bar.
            const int top = std::max(y - 8, kTopOffset);
            painter.drawText(QRectF(kMajorTickEnd + 3, top, 28, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(i * 0.25, 'f', 1));
        }
    }
    painter.restore();
}

}  // namespace lattirune
