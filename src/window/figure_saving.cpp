/*
 * Writes one picture as a PNG, SVG or PDF file, with or without asking the user. askAndSaveFigure
 * gets the name from the shared export dialog and, for a PNG, the resolution, then calls
 * saveFigure and reports its failure. saveFigure takes the format from the extension, renders to
 * memory and leaves the writing to ExportControls::saveBytes.
 */
#include "window/figure_saving.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QWidget>

#include "display/figure_export.h"
#include "window/export_controls.h"
#include "window/form1.h"
#include "window/message_sink.h"

namespace lattirune {

namespace {

// The resolution a PNG is written at, asked in a small modal window;
// none when it was closed without OK.
std::optional<int> askResolution(TForm1& form) {
    QDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("FigureResolutionDialog"));
    dialog.setWindowTitle(figureResolutionCaption());
    auto* dpi = new QSpinBox(&dialog);
    dpi->setObjectName(QStringLiteral("FigureDpi"));
    // The range goes first: a spin box starts with 0 to 99 and would cut a larger start value down
    // to 99.
    dpi->setRange(kMinimumFigureDpi, kMaximumFigureDpi);
    dpi->setSuffix(QStringLiteral(" dpi"));
    dpi->setValue(kPrintDpi);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("Resolution (%1 dpi: as on screen):").arg(kScreenDpi), dpi);
    layout->addRow(buttons);
    form.messageSink().showModal(dialog);
    // The answer is read from the dialog itself, whose result counts as rejected until something
    // accepts it.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dpi->value();
}

}  // namespace

QString figureResolutionCaption() { return QObject::tr("PNG resolution"); }

bool saveFigure(QWidget& widget, const QRect& area, const QString& file, int dpi, const QString& title,
                QString* error) {
    const std::optional<FigureFormat> format = figureFormatOf(file);
    if (!format) {
        if (error) *error = QObject::tr("the name ends in neither .png, .svg nor .pdf");
        return false;
    }
    const QByteArray bytes = renderFigure(widget, area, *format, dpi, title);
    // Without this test an empty result would replace an existing file with an empty one.
    if (bytes.isEmpty()) {
        if (error) *error = QObject::tr("the picture could not be drawn");
        return false;
    }
    return ExportControls::saveBytes(file, bytes, error);
}

void askAndSaveFigure(TForm1& form, QWidget& widget, const QRect& area, const QString& what,
                      const QString& suggestedName) {
    const QString caption = QObject::tr("Export figure");
    ExportControls& exports = form.exports();
    const QString file = exports.askSaveFileName(
        caption, QObject::tr("PNG pictures (*.png);;SVG pictures (*.svg);;PDF documents (*.pdf)"),
        suggestedName);
    if (file.isEmpty()) return;
    int dpi = kScreenDpi;
    // An unknown extension gives an empty optional, which equals no format: no resolution is
    // asked, and saveFigure refuses the name with a reason. SVG and PDF go on with the screen
    // resolution.
    if (figureFormatOf(file) == FigureFormat::Png) {
        const std::optional<int> asked = askResolution(form);
        // Closing the resolution box gives up the whole export, without a message.
        if (!asked) return;
        dpi = *asked;
    }
    QString error;
    if (!saveFigure(widget, area, file, dpi, widget.window()->windowTitle(), &error))
        exports.reportFailure(caption, what, file, error);
}

}  // namespace lattirune
