#include "display/spacetime_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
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

// The colour scale as a picture: one column, the top row the top colour.
QImage barImage(const HeatTable& table) {
    QImage image(1, 256, QImage::Format_RGB32);
    for (int r = 0; r < 256; ++r) image.setPixel(0, r, table[std::size_t(255 - r)]);
    return image;
}

// A number on the scale: six significant digits hide the rounding of k * step.
QString scaleNumber(double value, double step) {
    if (std::abs(value) < step * 1e-9) value = 0.0;
    return QString::number(value, 'g', 6);
}

std::int64_t oldestRow(const SpaceTimeRecord& record) { return record.rowsAdded() - record.rowCount(); }

void paintMap(QPainter& painter, const SpaceTimeMapping& mapping, const SpaceTimeRecord& record) {
    const SpaceTimeViewport& view = mapping.view;
    painter.fillRect(mapping.map, QColor(kHeatEmpty));
    const std::int64_t oldest = oldestRow(record);
    const auto r0 = std::max(static_cast<std::int64_t>(std::floor(view.firstRow)), oldest);
    const auto r1 =
        std::min(static_cast<std::int64_t>(std::ceil(view.firstRow + view.rowSpan)), record.rowsAdded());
    const int s0 = std::max(static_cast<int>(std::floor(view.firstSite)), 0);
    const int s1 = std::min(static_cast<int>(std::ceil(view.firstSite + view.siteSpan)), record.sites());
    if (r0 >= r1 || s0 >= s1) return;

    // One image pixel per row and site in view, but never more rows than
    // the map has pixel rows: a whole long run is sampled a row per pixel.
    // Nor more columns than it has pixel columns: each pixel column then
    // shows the largest value of the sites it covers, as a decimated row
    // holds them, so that a pulse narrower than a pixel stays in sight.
    const std::int64_t rows = r1 - r0;
    const double ratio = painter.device()->devicePixelRatioF();
    const double pixelRows = double(rows) * mapping.rowHeight() * ratio;
    const int imageRows = static_cast<int>(std::clamp<double>(std::ceil(pixelRows), 1.0, double(rows)));
    const int sites = s1 - s0;
    const double pixelColumns = double(sites) * mapping.siteWidth() * ratio;
    const int imageColumns =
        static_cast<int>(std::clamp<double>(std::ceil(pixelColumns), 1.0, double(sites)));
    QImage image(imageColumns, imageRows, QImage::Format_RGB32);
    const SpaceTimeHistory& history = record.history();
    for (int i = 0; i < imageRows; ++i) {
        const std::int64_t r =
            imageRows == rows ? r0 + i : r0 + static_cast<std::int64_t>((i + 0.5) * double(rows) / imageRows);
        const std::span<const double> values = history.row(std::size_t(r - oldest));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
        if (imageColumns == sites) {
            for (int j = 0; j < sites; ++j) line[j] = record.colour(values[std::size_t(s0 + j)]);
            continue;
        }
        for (int k = 0; k < imageColumns; ++k) {
            const auto from = std::size_t(s0 + std::int64_t(k) * sites / imageColumns);
            const auto to = std::size_t(s0 + std::int64_t(k + 1) * sites / imageColumns);
            double largest = values[from];
            for (std::size_t j = from + 1; j < to; ++j) largest = std::max(largest, values[j]);
            line[k] = record.colour(largest);
        }
    }
    const QRectF target(mapping.xOfSite(s0), mapping.yOfRow(double(r0)), sites * mapping.siteWidth(),
                        double(rows) * mapping.rowHeight());
    painter.save();
    painter.setClipRect(mapping.map);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, view.smooth);
    painter.drawImage(target, image);
    painter.restore();
}

// Step numbers down the left: at the rows whose steps first reach a
// multiple of a nice step, each labelled with the step it holds.
void paintStepAxis(QPainter& painter, const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                   const QFontMetrics& metrics) {
    const SpaceTimeViewport& view = mapping.view;
    const SpaceTimeHistory& history = record.history();
    const std::int64_t oldest = oldestRow(record);
    const auto first = std::max(static_cast<std::int64_t>(std::ceil(view.firstRow - 0.5)), oldest);
    const auto last = std::min(static_cast<std::int64_t>(std::floor(view.firstRow + view.rowSpan - 0.5)),
                               record.rowsAdded() - 1);
    if (first > last) return;
    const std::int64_t firstStep = history.step(std::size_t(first - oldest));
    const std::int64_t lastStep = history.step(std::size_t(last - oldest));
    const double stepsPerRow = last > first ? double(lastStep - firstStep) / double(last - first) : 1.0;
    const double pixelsPerStep = mapping.rowHeight() / std::max(stepsPerRow, 1e-9);
    const double wanted = 2.2 * metrics.height() / pixelsPerStep;  // steps between labels at least
    // Rows that are steps of one size apart (a run of so many steps a tick)
    // are labelled at nice multiples of that size, which rows reach exactly.
    const std::int64_t stride = last > first ? (lastStep - firstStep) / (last - first) : 0;
    const bool regular = stride >= 1 && lastStep - firstStep == stride * (last - first);
    const auto every =
        regular ? stride * static_cast<std::int64_t>(std::max(1.0, niceStep(wanted / double(stride))))
                : static_cast<std::int64_t>(std::max(1.0, niceStep(wanted)));

    const QRectF& map = mapping.map;
    double lastY = -1e9;
    const std::int64_t start =
        firstStep >= 0 ? (firstStep + every - 1) / every * every : firstStep / every * every;
    for (std::int64_t step = start; step <= lastStep; step += every) {
        const std::size_t index = history.firstRowAtOrAfter(step);
        if (index >= history.size()) break;
        const std::int64_t row = oldest + std::int64_t(index);
        if (row < first || row > last) continue;
        const double y = mapping.yOfRow(double(row) + 0.5);
        if (y - lastY < 1.5 * metrics.height()) continue;
        lastY = y;
        const int iy = static_cast<int>(y);
        painter.drawLine(int(map.left()) - kTickLength - 1, iy, int(map.left()) - 2, iy);
        painter.drawText(
            QRect(0, iy - metrics.height(), int(map.left()) - kTickLength - 4, 2 * metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(history.step(index)));
    }
}

void paintSiteAxis(QPainter& painter, const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                   const QFontMetrics& metrics) {
    const int y = static_cast<int>(mapping.map.bottom()) + 2;
    for (const SiteTick& tick : siteAxisTicks(mapping, record, metrics)) {
        const int x = static_cast<int>(tick.x);
        painter.drawLine(x, y, x, y + kTickLength - 1);
        painter.drawText(QRect(x - 40, y + kTickLength, 80, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(tick.site));
    }
}

void paintScale(QPainter& painter, const QRect& map, const SpaceTimeRecord& record,
                const QFontMetrics& metrics, const QColor& ink) {
    const QRect bar(map.right() + 1 + kBarGap, map.top(), kBarWidth, map.height());
    painter.drawImage(bar, barImage(colourTable(record.colouring().map)));
    painter.setPen(ink);
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));

    const ScaleShape shape = record.scaleShape();
    const bool plain = record.colouring().isDefault();
    const double low = plain ? record.low() : scaleValue(shape, 0.0);
    const double high = plain ? record.high() : scaleValue(shape, 1.0);
    if (!(high > low) || !std::isfinite(high - low)) return;
    auto mark = [&](double fraction, const QString& text) {
        const int y = static_cast<int>(std::lround(bar.bottom() - fraction * (bar.height() - 1)));
        painter.drawLine(bar.right() + 1, y, bar.right() + kTickLength, y);
        painter.drawText(
            QRect(bar.right() + kTickLength + 3, y - metrics.height(), 200, 2 * metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    if (shape.logarithmic) {
        // Equal steps along the bar are equal ratios: their values, rounded.
        for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const double value = scaleValue(shape, fraction);
            mark(fraction, QString::number(value, 'g', 3));
        }
        return;
    }
    const double step = niceStep((high - low) * 3.0 * metrics.height() / std::max(1, bar.height()));
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    for (double k = first; k <= last; k += 1.0) {
        const double value = k * step;
        mark((value - low) / (high - low), scaleNumber(value, step));
    }
}

}  // namespace

QFont spaceTimeLabelFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

std::vector<SiteTick> siteAxisTicks(const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                                    const QFontMetrics& metrics) {
    std::vector<SiteTick> ticks;
    if (record.sites() <= 0) return ticks;
    const std::int64_t sites = record.ringSites();
    const double siteWidth = mapping.siteWidth() * record.columnOfSite(1.0);  // pixels, maybe far below 1
    // Room for the longest number, and a digit to spare beside a long one.
    const auto digits = QString::number(sites - 1).size();
    const QString widest(std::max<qsizetype>(4, digits > 4 ? digits + 1 : digits), u'0');
    const auto every =
        static_cast<std::int64_t>(std::max(1.0, niceStep(metrics.horizontalAdvance(widest) / siteWidth)));
    const SpaceTimeViewport& view = mapping.view;
    const std::int64_t from = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::ceil(record.siteOfColumn(view.firstSite) - 0.5)));
    const std::int64_t to = std::min<std::int64_t>(
        sites - 1,
        static_cast<std::int64_t>(std::floor(record.siteOfColumn(view.firstSite + view.siteSpan) - 0.5)));
    for (std::int64_t site = (from + every - 1) / every * every; site <= to; site += every)
        ticks.push_back({site, mapping.xOfSite(record.columnOfSite(double(site) + 0.5))});
    return ticks;
}

QRect spaceTimeMapRect(const QRect& area) {
    return area.adjusted(SpaceTimeMargins::left, SpaceTimeMargins::top, -SpaceTimeMargins::right,
                         -SpaceTimeMargins::bottom);
}

SpaceTimeViewport newestRowsViewport(const SpaceTimeRecord& record, double rowSpan) {
    SpaceTimeViewport view;
    view.rowSpan = rowSpan;
    view.firstRow = double(record.rowsAdded()) - rowSpan;
    view.siteSpan = std::max(1, record.sites());
    return view;
}

SpaceTimeViewport wholeRunViewport(const SpaceTimeRecord& record, double minimumRows) {
    SpaceTimeViewport view;
    view.rowSpan = std::max({double(record.rowCount()), minimumRows, 1.0});
    view.firstRow = double(oldestRow(record));
    view.siteSpan = std::max(1, record.sites());
    return view;
}

std::optional<std::int64_t> rowOfStep(const SpaceTimeRecord& record, std::int64_t step) {
    const SpaceTimeHistory& history = record.history();
    const std::size_t index = history.firstRowAtOrAfter(step);
    if (index >= history.size() || history.step(index) != step) return std::nullopt;
    return oldestRow(record) + std::int64_t(index);
}

void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record,
                    const SpaceTimeViewport& view, const QColor& ink, const QColor& background) {
    painter.save();
    painter.fillRect(area, background);
    const QRect map = spaceTimeMapRect(area);
    if (map.width() > 0 && map.height() > 0) {
        const SpaceTimeMapping mapping{QRectF(map), view};
        paintMap(painter, mapping, record);

        painter.setFont(spaceTimeLabelFont());
        const QFontMetrics metrics(painter.font());
        painter.setPen(ink);
        painter.drawRect(map.adjusted(-1, -1, 0, 0));
        paintStepAxis(painter, mapping, record, metrics);
        paintSiteAxis(painter, mapping, record, metrics);
        paintScale(painter, map, record, metrics, ink);

        // Which way the axes run: lattice steps down the left, sites across.
        painter.drawText(
            QRect(area.left(), area.top(), SpaceTimeMargins::left - kTickLength - 4, SpaceTimeMargins::top),
            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("step ↓"));
        painter.drawText(QRect(map.left(), map.bottom() + 4 + metrics.height(), map.width(),
                               area.bottom() - map.bottom() - 4 - metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         record.cells() ? QStringLiteral("box →") : QStringLiteral("n →"));
        painter.drawText(QRect(map.right() + 1 + kBarGap, area.top(), 200, SpaceTimeMargins::top),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         record.cells() ? QStringLiteral("ball") : QStringLiteral("y"));
    }
    painter.restore();
}

void paintSpaceTime(QPainter& painter, const QRect& area, const SpaceTimeRecord& record, const QColor& ink,
                    const QColor& background) {
    paintSpaceTime(painter, area, record, newestRowsViewport(record, kRows), ink, background);
}

void paintTracks(QPainter& painter, const SpaceTimeMapping& mapping, const SpaceTimeRecord& record,
                 std::span<const Track> tracks) {
    if (record.sites() <= 0 || tracks.empty()) return;
    // Positions are in sites of the ring, however many a column holds.
    const auto sites = double(record.ringSites());
    painter.save();
    painter.setClipRect(mapping.map);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(spaceTimeLabelFont());
    const QPen halo(QColor(0, 0, 0, 160), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen line(QColor(255, 255, 255), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Rows in view; sightings beyond them are drawn only to carry a line to the edge.
    const double firstRow = mapping.view.firstRow - 1.0;
    const double lastRow = mapping.view.firstRow + mapping.view.rowSpan;
    struct Mark {
        QPointF at;
        double site;
    };
    // Pixels down the map that one drawn point of a track stands for at most.
    constexpr double kTrackBin = 2.0;
    const SpaceTimeHistory& history = record.history();
    const std::int64_t oldest = oldestRow(record);
    // The step of the first held row in view: sightings before it are skipped
    // but for the one that carries the line to the top edge.
    const auto firstIndex = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(firstRow)) - oldest,
                                                     0, std::max<std::int64_t>(0, record.rowCount() - 1));
    const std::int64_t firstStep = record.rowCount() > 0 ? history.step(std::size_t(firstIndex)) : 0;
    for (const Track& track : tracks) {
        QPainterPath path;
        bool open = false;      // the path has a line going on
        double lastSite = 0.0;  // site of the latest sighting taken
        Mark waiting{};         // the latest sighting above the view, if hasWaiting
        bool hasWaiting = false;
        // Sightings closer together than kTrackBin pixels down the map are
        // drawn as one point where they lie on average: a hopping pulse over
        // a long run would otherwise be thousands of sideways strokes that
        // merge into a band (and take long to draw).
        QPointF binSum;
        int binCount = 0;
        double binTop = 0.0;
        auto flush = [&] {
            if (binCount == 0) return;
            const QPointF at = binSum / binCount;
            if (open) {
                path.lineTo(at);
            } else {
                path.moveTo(at);
                open = true;
            }
            binSum = QPointF();
            binCount = 0;
        };
        auto breakLine = [&] {
            flush();
            open = false;
        };
        QPointF label;
        bool labelled = false;
        auto from = std::partition_point(track.points.begin(), track.points.end(),
                                         [firstStep](const TrackPoint& p) { return p.step < firstStep; });
        if (from != track.points.begin()) --from;
        std::size_t hint = 0;  // sightings come in step order: each search starts at the last row found
        for (auto point = from; point != track.points.end(); ++point) {
            const std::size_t index = history.firstRowAtOrAfter(point->step, hint);
            if (index >= history.size() || history.step(index) != point->step) {
                breakLine();
                hasWaiting = false;
                continue;
            }
            hint = index;
            const std::int64_t row = oldest + std::int64_t(index);
            // Positions grow past N - 1 on the ring: back into 0 ... N.
            double site = std::fmod(point->position, sites);
            if (site < 0.0) site += sites;
            const Mark mark{
                QPointF(mapping.xOfSite(record.columnOfSite(site + 0.5)), mapping.yOfRow(double(row) + 0.5)),
                site};
            if (double(row) < firstRow) {
                waiting = mark;
                hasWaiting = true;
                continue;
            }
            if (hasWaiting) {
                // The line comes in from the sighting above the view.
                hasWaiting = false;
                path.moveTo(waiting.at);
                open = true;
                lastSite = waiting.site;
            }
            // A track that passes the ring's seam goes on at the other edge.
            if ((open || binCount > 0) && std::abs(site - lastSite) >= 0.5 * sites) breakLine();
            if (binCount > 0 && mark.at.y() - binTop >= kTrackBin) flush();
            if (binCount == 0) binTop = mark.at.y();
            binSum += mark.at;
            ++binCount;
            lastSite = site;
            if (mapping.map.contains(mark.at)) {
                label = mark.at;
                labelled = true;
            }
            if (double(row) > lastRow) break;  // the first sighting below the view ends the line
        }
        flush();
        painter.strokePath(path, halo);
        painter.strokePath(path, line);
        if (labelled) {
            const QString id = QString::number(track.id);
            const QRectF box(label + QPointF(4, -14),
                             QSizeF(QFontMetrics(painter.font()).horizontalAdvance(id) + 4, 13));
            painter.fillRect(box, QColor(0, 0, 0, 170));
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, id);
        }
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
        for (int site = 0; site < ring.width() && site < sites; ++site)
            std::fill_n(to + site * siteWidth, siteWidth, from[site]);
    }
    return image;
}

}  // namespace lattirune
