#include "display/spacetime_view.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "display/spacetime_record.h"

namespace lattirune {

namespace {

constexpr int kRows = SpaceTimeRecord::kRows;
constexpr int kSavedMapWidth = 600;
constexpr int kBarGap = 12;
constexpr int kBarWidth = 14;
constexpr int kTickLength = 4;

QFont labelFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

// The colour scale as a picture: one column, the top row the top colour.
const QImage& barImage() {
    static const QImage bar = [] {
        QImage image(1, 256, QImage::Format_RGB32);
        for (int r = 0; r < 256; ++r) image.setPixel(0, r, heatTable()[255 - r]);
        return image;
    }();
    return bar;
}

// A number on the scale: six significant digits hide the rounding of k * step.
QString scaleNumber(double value, double step) {
    if (std::abs(value) < step * 1e-9) value = 0.0;
    return QString::number(value, 'g', 6);
}

void paintMap(QPainter& painter, const QRect& map, const SpaceTimeRecord& record) {
    const QImage& image = record.image();
    const int split = record.splitRow();
    const double rowHeight = map.height() / double(kRows);
    // Oldest rows first: the ring from its split point to the end, then its start.
    const QRectF upper(map.left(), map.top(), map.width(), (kRows - split) * rowHeight);
    const QRectF lower(map.left(), upper.bottom(), map.width(), map.height() - upper.height());
    if (split < kRows) painter.drawImage(upper, image, QRectF(0, split, image.width(), kRows - split));
    if (split > 0) painter.drawImage(lower, image, QRectF(0, 0, image.width(), split));
}

void paintTickAxis(QPainter& painter, const QRect& map, const SpaceTimeRecord& record, const QFontMetrics& metrics) {
    if (record.rowCount() == 0) return;
    const double rowHeight = map.height() / double(kRows);
    const auto step = static_cast<std::int64_t>(std::max(1.0, niceStep(2.2 * metrics.height() / rowHeight)));
    const std::int64_t newest = record.rowsAdded();
    const std::int64_t oldest = newest - record.rowCount() + 1;
    for (std::int64_t t = (oldest + step - 1) / step * step; t <= newest; t += step) {
        const double age = double(newest - t);
        const int y = static_cast<int>(map.top() + (kRows - 0.5 - age) * rowHeight);
        painter.drawLine(map.left() - kTickLength - 1, y, map.left() - 2, y);
        painter.drawText(QRect(0, y - metrics.height(), map.left() - kTickLength - 4, 2 * metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
    }
}

void paintSiteAxis(QPainter& painter, const QRect& map, int sites, const QFontMetrics& metrics) {
    if (sites <= 0) return;
    const double siteWidth = map.width() / double(sites);
    const int step = static_cast<int>(std::max(1.0, niceStep(metrics.horizontalAdvance(QStringLiteral("0000")) /
                                                             siteWidth)));
    const int y = map.bottom() + 2;
    for (int site = 0; site < sites; site += step) {
        const int x = static_cast<int>(map.left() + (site + 0.5) * siteWidth);
        painter.drawLine(x, y, x, y + kTickLength - 1);
        painter.drawText(QRect(x - 40, y + kTickLength, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(site));
    }
}

void paintScale(QPainter& painter, const QRect& map, const SpaceTimeRecord& record, const QFontMetrics& metrics,
                const QColor& ink) {
    const QRect bar(map.right() + 1 + kBarGap, map.top(), kBarWidth, map.height());
    painter.drawImage(bar, barImage());
    painter.setPen(ink);
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));

    const double low = record.low();
    const double high = record.high();
    if (!(high > low) || !std::isfinite(high - low)) return;
    const double step = niceStep((high - low) * 3.0 * metrics.height() / std::max(1, bar.height()));
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    for (double k = first; k <= last; k += 1.0) {
        const double value = k * step;
        const int y = static_cast<int>(std::lround(bar.bottom() - (value - low) / (high - low) * (bar.height() - 1)));
        painter.drawLine(bar.right() + 1, y, bar.right() + kTickLength, y);
        painter.drawText(QRect(bar.right() + kTickLength + 3, y - metrics.height(), 200, 2 * metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, scaleNumber(value, step));
    }
}

}  // namespace

QRect spaceTimeMapRect(const QRect& area) {
    return area.adjusted(SpaceTimeMargins::left, SpaceTimeMargins::top, -SpaceTimeMargins::right,
                         -SpaceTimeMargins::bottom);
}

void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record, const QColor& ink,
                    const QColor& background) {
    painter.save();
    painter.fillRect(area, background);
    const QRect map = spaceTimeMapRect(area);
    if (map.width() > 0 && map.height() > 0) {
        paintMap(painter, map, record);

        painter.setFont(labelFont());
        const QFontMetrics metrics(painter.font());
        painter.setPen(ink);
        painter.drawRect(map.adjusted(-1, -1, 0, 0));
        paintTickAxis(painter, map, record, metrics);
        paintSiteAxis(painter, map, record.sites(), metrics);
        paintScale(painter, map, record, metrics, ink);

        // Which way the axes run: t (ticks) down the left, n (sites) across.
        painter.drawText(QRect(area.left(), area.top(), SpaceTimeMargins::left - kTickLength - 4, SpaceTimeMargins::top),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("t ↓"));
        painter.drawText(QRect(map.left(), map.bottom() + 4 + metrics.height(), map.width(),
                               area.bottom() - map.bottom() - 4 - metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("n →"));
        painter.drawText(QRect(map.right() + 1 + kBarGap, area.top(), 200, SpaceTimeMargins::top),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("y"));
    }
    painter.restore();
}

int savedSiteWidth(int sites) { return std::max(1, kSavedMapWidth / std::max(1, sites)); }

QImage renderSpaceTime(const SpaceTimeRecord& record) {
    const int sites = std::max(1, record.sites());
    const int width = SpaceTimeMargins::left + sites * savedSiteWidth(sites) + SpaceTimeMargins::right;
    const int height = SpaceTimeMargins::top + kRows + SpaceTimeMargins::bottom;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    paintSpaceTime(painter, image.rect(), record, Qt::black, Qt::white);
    painter.end();

    // The map once more, pixel by pixel: the painter's scaling may put a
    // column boundary one pixel off, and a saved picture is read by programs.
    const QRect map = spaceTimeMapRect(image.rect());
    const QImage& ring = record.image();
    const int siteWidth = savedSiteWidth(sites);
    for (int y = 0; y < kRows; ++y) {
        const int slot = (record.splitRow() + y) % kRows;
        const auto* from = reinterpret_cast<const QRgb*>(ring.constScanLine(slot));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(map.top() + y)) + map.left();
        for (int site = 0; site < ring.width() && site < sites; ++site) std::fill_n(to + site * siteWidth, siteWidth, from[site]);
    }
    return image;
}

SpaceTimeView::SpaceTimeView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frame.setSingleShot(true);
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, &SpaceTimeView::frameDone);
    setMinimumSize(SpaceTimeMargins::left + SpaceTimeMargins::right + 60,
                   SpaceTimeMargins::top + SpaceTimeMargins::bottom + 120);
}

void SpaceTimeView::setRecord(const SpaceTimeRecord* record) {
    m_record = record;
    update();
}

void SpaceTimeView::refresh() {
    if (!isVisible()) return;
    if (m_frame.isActive()) {
        m_pending = true;
        return;
    }
    // The whole widget: with the ring scrolled, every row of the map moved.
    update();
    m_frame.start();
}

void SpaceTimeView::frameDone() {
    if (!m_pending) return;
    m_pending = false;
    update();
    m_frame.start();
}

void SpaceTimeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_record) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    paintSpaceTime(painter, rect(), *m_record, palette().color(QPalette::WindowText),
                   palette().color(QPalette::Window));
}

}  // namespace lattirune
