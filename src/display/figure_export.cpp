/*
 * Turns a widget, or a rectangle of it, into the bytes of a PNG, SVG or PDF file held in memory.
 * renderFigure checks the area and picks the format's writer; each writer sets up its own paint
 * device and lets the widget paint itself there through paintWidget, so the three formats show the
 * same picture. An empty byte array is the sign of failure, and callers must test for it. Nothing
 * is written to disk here.
 */
#include "display/figure_export.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QWidget>
#include <cmath>

namespace lattirune {

namespace {

constexpr double kMetresPerInch = 0.0254;

// The widget paints itself onto painter, area's top left at the origin.
void paintWidget(QWidget& widget, QPainter& painter, const QRect& area) {
    widget.render(&painter, QPoint(0, 0), QRegion(area),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

// The only writer that uses dpi. At twice kScreenDpi, an area of 300 by 200 becomes 600 by 400
// pixels with a ratio of 2, so the widget still paints in its own coordinates.
QByteArray png(QWidget& widget, const QRect& area, int dpi) {
    const QSize pixels = figurePixelSize(area.size(), dpi);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The views paint in widget pixels; the ratio makes the painter scale
    // them, and tells the views (the space-time map's sampling) how many
    // device pixels each has.
    image.setDevicePixelRatio(double(dpi) / kScreenDpi);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(widget.palette().color(widget.backgroundRole()));
    {
        // The inner block ends the painter before the image is changed and saved.
        QPainter painter(&image);
        if (!painter.isActive()) return {};
        paintWidget(widget, painter, area);
    }
    image.setDevicePixelRatio(1.0);
    // PNG stores its resolution per metre: 300 dpi gives 300 / 0.0254, rounded to 11811. Programs
    // that respect it show the picture at its intended size.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 has no alpha channel, so the file is opaque.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) return {};
    return bytes;
}

QByteArray svg(QWidget& widget, const QRect& area, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(area.size());
    // The view box equals the size, so one SVG unit is one widget pixel.
    generator.setViewBox(QRect(QPoint(0, 0), area.size()));
    generator.setResolution(kScreenDpi);
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator)) return {};
    paintWidget(widget, painter, area);
    // The painter is ended before the bytes are returned, because the generator completes the
    // document only then.
    painter.end();
    return bytes;
}

QByteArray pdf(QWidget& widget, const QRect& area, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Lattirune"));
    // One page the picture's size, a widget pixel a device unit.
    writer.setResolution(kScreenDpi);
    const QSizeF inches = QSizeF(area.size()) / double(kScreenDpi);
    // The page must be set before the painter begins, or the first page would have the default
    // size. Its inches times kScreenDpi give back the area's pixels, and the zero margins put the
    // origin in the page's corner.
    writer.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    paintWidget(widget, painter, area);
    painter.end();
    return bytes;
}

}  // namespace

// Goes by the ending alone, in upper or lower case: "plot.PNG" is Png. Other endings give no
// format, and the file itself is not looked at.
std::optional<FigureFormat> figureFormatOf(const QString& file) {
    const QString lower = file.toLower();
    if (lower.endsWith(QLatin1String(".png"))) return FigureFormat::Png;
    if (lower.endsWith(QLatin1String(".svg"))) return FigureFormat::Svg;
    if (lower.endsWith(QLatin1String(".pdf"))) return FigureFormat::Pdf;
    return std::nullopt;
}

QSize figurePixelSize(QSize size, int dpi) {
    const double scale = double(dpi) / kScreenDpi;
    // Each side is rounded by itself and kept at 1 or more, so a very small area at a low dpi
    // still gives an image that can be painted: 0.25 rounds to 0 and becomes 1.
    return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(size.height() * scale))));
}

QByteArray renderFigure(QWidget& widget, const QRect& area, FigureFormat format, int dpi,
                        const QString& title) {
    // An area without width or height has no picture, so it gives the same empty result as a
    // failed writer.
    if (area.isEmpty()) return {};
    // A widget never shown has not laid out its children yet.
    widget.ensurePolished();
    switch (format) {
        case FigureFormat::Png:
            return png(widget, area, dpi);
        case FigureFormat::Svg:
            return svg(widget, area, title);
        case FigureFormat::Pdf:
            return pdf(widget, area, title);
    }
    return {};
}

QByteArray renderFigure(QWidget& widget, FigureFormat format, int dpi, const QString& title) {
    return renderFigure(widget, widget.rect(), format, dpi, title);
}

}  // namespace lattirune
