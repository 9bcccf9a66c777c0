/*
 * Keeps the space-time record level with the laboratory's rows and serves it to the window, the
 * PNG picture and the CSV matrix. Signals of the form lead to followLab, which feeds m_record
 * first and then repaints the window, if one was made. The colouring lives in m_record and not in
 * the window, so a picture can be drawn with no window; the menu's choices change a copy of it and
 * hand that to setColouring. The export slots ask for a file name and leave the writing to savePng
 * and writeCsv, which tell of a failure by their result and an error text.
 */
#include "window/spacetime_controls.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QImage>
#include <algorithm>

#include "analysis/spacetime_csv.h"
#include "display/spacetime_view.h"
#include "display/spacetime_window.h"
#include "lab/experiment_name.h"
#include "storage/file_io.h"
#include "ui_form1.h"
#include "window/export_controls.h"
#include "window/figure_controls.h"
#include "window/form1.h"
#include "window/message_sink.h"

namespace lattirune {

SpaceTimeControls::SpaceTimeControls(TForm1& form) : m_form(form) {
    // The window shows the past ticks when it is opened late, and the batch
    // program saves the diagram without a window: the laboratory records
    // whether the window is open or not.
    m_form.lab().setSpaceTimeRecording(true);
    // Takes the rows the laboratory holds already; the signals connected below only bring later
    // ones.
    followLabRows();
    connect(&m_form, &TForm1::ticked, this, &SpaceTimeControls::followLab);
    connect(&m_form, &TForm1::runStarted, this, &SpaceTimeControls::followLab);
    connect(&m_form, &TForm1::experimentBegan, this, &SpaceTimeControls::followLab);
    connect(m_form.ui().SpaceTime1, &QAction::triggered, this, &SpaceTimeControls::SpaceTime1Click);
}

// Defined here because the header only declares SpaceTimeWindow, and its unique_ptr needs the
// whole type to delete it.
SpaceTimeControls::~SpaceTimeControls() = default;

void SpaceTimeControls::followLabRows() {
    const Lab& lab = m_form.lab();
    m_record.follow(lab.spaceTime(), lab.spaceTimeCells(), lab.spaceTimeRingSites());
}

// The record must take the rows before the view refreshes, or the view would draw the rows of the
// signal before.
void SpaceTimeControls::followLab() {
    followLabRows();
    if (m_window) {
        m_window->view().refresh();
        nameExperiment();
    }
}

void SpaceTimeControls::nameExperiment() {
    if (m_window) m_window->setExperiment(QString::fromStdString(ExperimentName(m_form.lab())));
}

// The window is made once and kept. Its connections belong to that first click: made at each
// click, they would pile up and one "Save as PNG…" would ask for several files.
void SpaceTimeControls::SpaceTime1Click() {
    const bool first = !m_window;
    if (first) {
        m_window = std::make_unique<SpaceTimeWindow>(m_record, &m_form);
        connect(m_window.get(), &SpaceTimeWindow::saveRequested, this, &SpaceTimeControls::SavePng1Click);
        connect(m_window.get(), &SpaceTimeWindow::exportRequested, this,
                &SpaceTimeControls::ExportMatrix1Click);
        connect(m_window.get(), &SpaceTimeWindow::exportViewRequested, this,
                [this] { m_form.figures().exportAsked(FigureWindow::SpaceTime); });
        // The view gets a function and not a list, so each call reads the tracks the tracker has
        // at that moment.
        m_window->view().setTrackSource([this] { return m_form.lab().tracker().tracks(); });
        connect(m_window.get(), &SpaceTimeWindow::mapChosen, this, [this](ColourMap map) {
            ColourSettings settings = colouring();
            settings.map = map;
            setColouring(settings);
        });
        connect(m_window.get(), &SpaceTimeWindow::rangeChosen, this, [this](ColourRange range) {
            ColourSettings settings = colouring();
            settings.range = range;
            // Fixed and percentile ranges need numbers first; other ranges hold at once. After a
            // refused or closed dialog setColouring still runs, with the present colours, so that
            // the window's items go back to the range in force.
            const bool given = range == ColourRange::Fixed        ? askFixedRange(settings)
                               : range == ColourRange::Percentile ? askPercentile(settings)
                                                                  : true;
            setColouring(given ? settings : colouring());
        });
        connect(m_window.get(), &SpaceTimeWindow::logScaleToggled, this, [this](bool on) {
            ColourSettings settings = colouring();
            settings.logarithmic = on;
            setColouring(settings);
        });
        // The colouring may have been set before there was a window, so the new one is told of it.
        m_window->showColouring(colouring());
    }
    nameExperiment();
    m_form.showToolWindow(*m_window, first);
}

// The record takes the colours before the test for a window, so they hold for saved pictures
// without one. The view is repainted by hand because no new row comes to cause it.
void SpaceTimeControls::setColouring(const ColourSettings& settings) {
    m_record.setColouring(settings);
    if (!m_window) return;
    m_window->showColouring(m_record.colouring());
    m_window->view().update();
}

namespace {

// The decimals must be set before the value, since the box rounds what it is given: at Qt's
// default of two decimals 0.001234 would become 0. The range comes first too, or the value would
// be clamped to the default one. The dialog owns the box.
QDoubleSpinBox* numberBox(QDialog& dialog, double least, double most, double value, int decimals) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setRange(least, most);
    box->setDecimals(decimals);
    box->setValue(value);
    return box;
}

// The small window of numbers: OK and Cancel under the rows.
bool askNumbers(TForm1& form, QDialog& dialog, QFormLayout& layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The buttons become the last row, so callers add their number rows before the call.
    layout.addRow(buttons);
    form.messageSink().showModal(dialog);
    return dialog.result() == QDialog::Accepted;
}

}  // namespace

// The edits start from the two ends of the scale in force. The settings are written only after OK
// and the check of the order, so a false result leaves the caller's copy as it was.
bool SpaceTimeControls::askFixedRange(ColourSettings& settings) {
    QDialog dialog(m_window ? static_cast<QWidget*>(m_window.get()) : &m_form);
    dialog.setWindowTitle(tr("Fixed range"));
    auto* layout = new QFormLayout(&dialog);
    const ScaleShape now = m_record.scaleShape();
    constexpr double kLargest = 1e12;
    QDoubleSpinBox* from = numberBox(dialog, -kLargest, kLargest, scaleValue(now, 0.0), 6);
    QDoubleSpinBox* to = numberBox(dialog, -kLargest, kLargest, scaleValue(now, 1.0), 6);
    from->setObjectName(QStringLiteral("RangeFrom"));
    to->setObjectName(QStringLiteral("RangeTo"));
    layout->addRow(tr("From (bottom of the scale):"), from);
    layout->addRow(tr("To (top of the scale):"), to);
    if (!askNumbers(m_form, dialog, *layout)) return false;
    // Equal ends are refused as well: 1.5 to 1.5 spans nothing, while -1 to 1 passes.
    if (!(to->value() > from->value())) {
        m_form.showMessage(tr("Fixed range"), tr("The top of the range must lie above its bottom."));
        return false;
    }
    settings.from = from->value();
    settings.to = to->value();
    return true;
}

bool SpaceTimeControls::askPercentile(ColourSettings& settings) {
    QDialog dialog(m_window ? static_cast<QWidget*>(m_window.get()) : &m_form);
    dialog.setWindowTitle(tr("Percentile range"));
    auto* layout = new QFormLayout(&dialog);
    // The least P of 50.5 keeps the lower end under the upper one: it spans 49.5 to 50.5 percent,
    // and 100 spans 0 to 100.
    QDoubleSpinBox* p = numberBox(dialog, 50.5, 100.0, settings.percentile, 1);
    p->setObjectName(QStringLiteral("RangePercentile"));
    p->setSuffix(QStringLiteral(" %"));
    layout->addRow(tr("The scale spans the values from 100 - P to P percent:"), p);
    if (!askNumbers(m_form, dialog, *layout)) return false;
    settings.percentile = p->value();
    return true;
}

void SpaceTimeControls::SavePng1Click() {
    const QString caption = tr("Save as PNG");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(
        caption, QStringLiteral("PNG pictures (*.png);;All files (*)"), QStringLiteral("spacetime.png"));
    if (file.isEmpty()) return;
    QString error;
    if (!savePng(file, &error)) exports.reportFailure(caption, tr("The space-time diagram"), file, error);
}

void SpaceTimeControls::ExportMatrix1Click() {
    const QString caption = tr("Export matrix (CSV)");
    ExportControls& exports = m_form.exports();
    const QString file = exports.askSaveFileName(caption, QStringLiteral("CSV files (*.csv);;All files (*)"),
                                                 QStringLiteral("spacetime.csv"));
    if (file.isEmpty()) return;
    QString error;
    if (!writeCsv(file, &error)) exports.reportFailure(caption, tr("The space-time matrix"), file, error);
}

bool SpaceTimeControls::writeCsv(const QString& file, QString* error) const {
    // Row by row: the whole run as text can be hundreds of megabytes.
    const auto produce = [this](const PieceWriter& write) {
        // Each piece is passed on as a view of its bytes, without a copy, and the writer's answer
        // goes back to WriteSpaceTimeCsv.
        return WriteSpaceTimeCsv(
            m_record.history(),
            [&write](std::string_view piece) {
                return write({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
            },
            std::size_t{1} << 16, m_record.ringSites());
    };
    std::string why;
    if (writeFileAtomically(file.toStdString(), produce, why)) return true;
    // The caller may pass no error text; when it passes one, it is touched only on failure.
    if (error) *error = QString::fromStdString(why);
    return false;
}

QImage SpaceTimeControls::picture() const { return renderSpaceTime(m_record); }

bool SpaceTimeControls::savePng(const QString& file, QString* error) const {
    return ExportControls::savePng(file, picture(), error);
}

}  // namespace lattirune
