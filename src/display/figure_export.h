#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "display/figure_resolution.h"

class QWidget;

namespace lattirune {

// The kinds of file a picture of the laboratory is written as: a raster at a
// chosen resolution, or vector graphics that scale to any size.
enum class FigureFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (.png, .svg, .pdf, in any
// case); none for any other.
std::optional<FigureFormat> figureFormatOf(const QString& file);

// The pixels of a PNG of a picture size widget pixels large at dpi.
QSize figurePixelSize(QSize size, int dpi);

// The part area of widget (its own coordinates) as it is painted on screen,
// with its children, as the bytes of a file of format: a PNG of
// figurePixelSize(area.size(), dpi) pixels, an SVG of area.size() units, or a
// PDF of one page area.size() / kScreenDpi inches large. dpi matters to the
// PNG only. Every view paints itself through its own paint routine, so the
// file shows what the widget shows: zoom, overlays, axes and all. Empty when
// the painter could not start.
QByteArray renderFigure(QWidget& widget, const QRect& area, FigureFormat format, int dpi,
                        const QString& title);
// The whole widget.
QByteArray renderFigure(QWidget& widget, FigureFormat format, int dpi, const QString& title);

}  // namespace lattirune
