#include "display/client_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lattirune {

namespace {
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kMaroon = qRgb(128, 0, 0);

// The integer part, truncated toward zero, clamped so that a huge or
// non-finite stick length stays a drawable number of pixels.
int truncatedPixels(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e6, 1.0e6));
}
}  // namespace

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    m_face = palette().color(QPalette::Window);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_image.width() >= width() && m_image.height() >= height()) return;
    QImage grown(std::max(width(), m_image.width()), std::max(height(), m_image.height()),
                 QImage::Format_RGB32);
    grown.fill(m_face);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    // A press that a control let through (a label, a panel, a picture) is
    // that control's, not the bare area's.
    const QPoint at = event->position().toPoint();
    if (childAt(at)) return;
    emit pressed(at.x(), at.y(), event->button());
}

void ClientArea::clearSquare(int extent) {
    QPainter painter(&m_image);
    painter.fillRect(QRect(0, 0, extent, extent), m_face);
    update(QRect(0, 0, extent, extent));
}

void ClientArea::fillColumn(int x, int from, int to, int width, QRgb colour) {
    // A line from `from` up to but not including `to`, the pen centred on x.
    // Sticks of negative values go up from the top edge and never show.
    const int top = std::max(std::min(from, to), 0);
    const int bottom = std::min(std::max(from, to), m_image.height());
    const int left = std::max(0, x - width / 2);
    const int right = std::min(m_image.width(), x - width / 2 + width);
    if (top >= bottom || left >= right) return;
    // One detach check for the whole column instead of one per row.
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + left, row + right, colour);
    }
}

void ClientArea::drawSticks(const ModelState& model, bool boxBall) {
    const int n = siteCount(model);
    const int extent = model.canvasExtent;
    QRect painted;
    for (int i = 0; i < n; ++i) {
        const int x = truncatedPixels(i * model.sitePitch + 5.0);
        fillColumn(x, 0, extent, model.penWidth, kSilver);
        const int h = boxBall ? model.cells[i] * model.verticalScale
                              : truncatedPixels((model.profile[i] - model.baselineOffset) * model.verticalScale);
        fillColumn(x, 0, h, model.penWidth, kMaroon);
        painted |= QRect(x - model.penWidth / 2, 0, model.penWidth, std::max(extent, h));
    }
    // Repaint only the columns: the rest of the window has not changed, and
    // repainting all of it would cost more than the lattice step itself.
    update(painted);
}

}  // namespace lattirune
