#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace lattirune {

class TForm1;

// Writes the part area of widget (see renderFigure) to file, whole or not
// at all, in the format of its extension. false with the reason in *error
// for an extension that names no figure format or a write that failed.
bool saveFigure(QWidget& widget, const QRect& area, const QString& file, int dpi, const QString& title,
                QString* error);

// The "Export figure…" item of every picture: asks for a file (PNG, SVG or
// PDF, told by its extension) in the laboratory's export folder, for a PNG
// its resolution, then writes it; a failure is told in a message. what names
// the picture in that message ("The S(t) chart").
void askAndSaveFigure(TForm1& form, QWidget& widget, const QRect& area, const QString& what,
                      const QString& suggestedName);

// The resolution box of a PNG export: its caption and the dots per inch
// it starts at.
QString figureResolutionCaption();

}  // namespace lattirune
