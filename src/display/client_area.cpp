#include "display/client_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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

void ClientArea::forgetDrawnColumns() { std::fill(m_drawnStick.begin(), m_drawnStick.end(), -1); }

void ClientArea::clearSquare(int extent) {
    QPainter painter(&m_image);
    painter.fillRect(QRect(0, 0, extent, extent), m_face);
    forgetDrawnColumns();
    update(QRect(0, 0, extent, extent));
}

void ClientArea::fillColumn(int x, int from, int to, QRgb colour) {
    // Rows from up to but not including to, in one pixel column.
    from = std::max(from, 0);
    to = std::min(to, m_image.height());
    if (from >= to) return;
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = from; y < to; ++y) reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
}

void ClientArea::drawSticks(const ModelState& model, bool boxBall) {
    // Each site draws a silver guide line over the square's height, then its
    // maroon stick from the top edge, pen width centred on its x; where
    // columns overlap the later site paints over the earlier one. So inside
    // the square a pixel column shows the last site that covers it, and
    // below the square (where no guide line reaches) any stick that got
    // there. Working that out first lets each pixel be painted at most once.
    const int n = siteCount(model);
    const int extent = model.canvasExtent;
    const int width = m_image.width();
    if (int(m_drawnStick.size()) != width) {
        m_drawnStick.assign(std::size_t(width), -1);
        m_drawnBelow.assign(std::size_t(width), 0);
    }
    // -1: no site covers the column. Kept between ticks, so a tick allocates nothing.
    std::vector<int>& stick = m_stickNow;
    std::vector<int>& below = m_belowNow;
    stick.assign(std::size_t(width), -1);
    below.assign(std::size_t(width), 0);
    const int pen = model.penWidth;
    const auto height = [&](int i) {
        return boxBall ? model.cells[i] * model.verticalScale
                       : truncatedPixels((model.profile[i] - model.baselineOffset) * model.verticalScale);
    };
    if (n <= kSiteCapacity) {
        for (int i = 0; i < n; ++i) {
            const int x = truncatedPixels(i * model.sitePitch + 5.0);
            const int h = height(i);
            const int left = std::max(0, x - pen / 2);
            const int right = std::min(width, x - pen / 2 + pen);
            for (int c = left; c < right; ++c) {
                stick[std::size_t(c)] = std::clamp(h, 0, extent);
                below[std::size_t(c)] = std::max(below[std::size_t(c)], h);
            }
        }
    } else {
        // A longer ring has hundreds of sites to a pixel column, and which of
        // them comes last says nothing: each column shows the tallest stick
        // that covers it, found with one look at each site.
        std::vector<int>& tallest = m_tallestAt;
        tallest.assign(std::size_t(width), std::numeric_limits<int>::min());
        for (int i = 0; i < n; ++i) {
            const int x = truncatedPixels(i * model.sitePitch + 5.0);
            if (x < 0 || x >= width) continue;
            int& t = tallest[std::size_t(x)];
            t = std::max(t, height(i));
        }
        for (int x = 0; x < width; ++x) {
            const int h = tallest[std::size_t(x)];
            if (h == std::numeric_limits<int>::min()) continue;
            const int left = std::max(0, x - pen / 2);
            const int right = std::min(width, x - pen / 2 + pen);
            for (int c = left; c < right; ++c) {
                stick[std::size_t(c)] = std::max(stick[std::size_t(c)], std::clamp(h, 0, extent));
                below[std::size_t(c)] = std::max(below[std::size_t(c)], h);
            }
        }
    }

    int changedLeft = width;
    int changedRight = -1;
    int changedBottom = 0;
    for (int c = 0; c < width; ++c) {
        const int now = stick[std::size_t(c)];
        if (now < 0) continue;
        int& before = m_drawnStick[std::size_t(c)];
        int& reached = m_drawnBelow[std::size_t(c)];
        const int bottom = below[std::size_t(c)];
        if (now == before && bottom <= reached) continue;
        if (before < 0) {
            fillColumn(c, 0, now, kMaroon);
            fillColumn(c, now, extent, kSilver);
        } else if (now > before) {
            fillColumn(c, before, now, kMaroon);
        } else {
            fillColumn(c, now, before, kSilver);
        }
        if (bottom > reached) {
            fillColumn(c, std::max(extent, reached), bottom, kMaroon);
            reached = bottom;
        }
        before = now;
        changedLeft = std::min(changedLeft, c);
        changedRight = std::max(changedRight, c);
        changedBottom = std::max({changedBottom, extent, bottom});
    }
    // Repaint only the changed columns: the rest of the window has not
    // changed, and repainting all of it would cost more than the step itself.
    if (changedRight >= changedLeft)
        m_unpresented |= QRect(changedLeft, 0, changedRight - changedLeft + 1, changedBottom);
}

void ClientArea::presentSticks() {
    if (m_unpresented.isEmpty()) return;
    update(m_unpresented);
    m_unpresented = QRect();
}

}  // namespace lattirune
